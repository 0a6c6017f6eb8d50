// The largest document the program takes: 10000 lines of 255 bytes, 32 items each.
// Measures the load check, the list fill and the grid fill, without the short waits that
// let the caption be drawn first.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/grid_fill.h"
#include "core/load_check.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "platform/codec.h"

namespace {

class Silent : public Messages {
public:
    MsgAnswer show(MsgKind, const std::string &, MsgButtons) override { return MsgAnswer::Yes; }
};

class Buffer : public ByteSource {
public:
    explicit Buffer(const std::string &b) : m_b(b) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, m_b.size() - m_pos);
        std::memcpy(buf, m_b.data() + m_pos, k);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    const std::string &m_b;
    std::size_t m_pos = 0;
};

// One line: 32 items, Japanese double-byte text mixed with ASCII, exactly 255 bytes.
std::string makeLine(int n)
{
    std::string line;
    for (int k = 0; k < 32; ++k) {
        if (k)
            line += ',';
        line += (k % 2) ? "\x93\xfa\x96\x7b" : "ab"; // 日本
        line += static_cast<char>('0' + (n + k) % 10);
    }
    while (line.size() < 255)
        line += 'x';
    return line;
}

const std::vector<std::string> &documentLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 10000; ++i)
            v.push_back(makeLine(i));
        return v;
    }();
    return lines;
}

const std::string &fileBytes()
{
    static const std::string bytes = [] {
        std::string b;
        for (const auto &l : documentLines())
            b += l + "\r\n";
        return b;
    }();
    return bytes;
}

void BM_LoadCheck(benchmark::State &state)
{
    Silent msgs;
    for (auto _ : state) {
        Buffer src(fileBytes());
        std::vector<std::string> lines;
        if (loadCheck(src, lines, ReadingMode::B, msgs) != LoadOutcome::Success || lines.size() != 10000)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}
BENCHMARK(BM_LoadCheck)->Unit(benchmark::kMillisecond);

void BM_ListFill(benchmark::State &state)
{
    LineListModel model;
    for (auto _ : state) {
        model.setLines(documentLines());
        // What a screenful of the list decodes when it is drawn.
        for (int r = 0; r < 40; ++r)
            benchmark::DoNotOptimize(model.data(model.index(r), Qt::DisplayRole));
    }
}
BENCHMARK(BM_ListFill)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryLine(benchmark::State &state)
{
    for (auto _ : state)
        for (const auto &l : documentLines())
            benchmark::DoNotOptimize(cp932::decode(l));
}
BENCHMARK(BM_DecodeEveryLine)->Unit(benchmark::kMillisecond);

void BM_GridFill(benchmark::State &state)
{
    Silent msgs;
    GridModel model;
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.setTable(GridTable{}, 1, 1);
        const std::size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        GridTable t = fillGridTable(documentLines(), "/data/big.csv", msgs);
        const int cols = t.columns, rows = t.rowCount();
        model.setTable(std::move(t), cols, rows);
        state.PauseTiming();
        heap = mallinfo2().uordblks - before;
        if (model.gridRowCount() != 10001 || model.gridColumnCount() != 33)
            state.SkipWithError("the grid is not complete");
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
