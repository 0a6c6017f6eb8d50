// Find over the largest document, 10000 lines of 255 bytes, with a text that no line holds,
// so every line is searched to its end: once with CSV-like lines of Japanese and ASCII, once
// with lines that repeat the text's first byte everywhere (the hard case for a naive search),
// once with a text found at every second byte, inside the line's characters only.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "core/find.h"

namespace {

std::vector<std::string> csvDocument()
{
    std::vector<std::string> lines;
    lines.reserve(10000);
    for (int n = 0; n < 10000; ++n)
        lines.push_back(bench::largestLine(n));
    return lines;
}

void BM_FindAbsentInCsvLines(benchmark::State &state)
{
    const TextLines lines(csvDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(findLine(lines, 0, "\x8c\x9f\x8d\xf5")); // 検索
}
BENCHMARK(BM_FindAbsentInCsvLines)->Unit(benchmark::kMicrosecond);

void BM_FindAbsentInRepetitiveLines(benchmark::State &state)
{
    const TextLines lines(std::vector<std::string>(10000, std::string(255, 'a')));
    const std::string text = std::string(63, 'a') + "b";
    for (auto _ : state)
        benchmark::DoNotOptimize(findLine(lines, 0, text));
}
BENCHMARK(BM_FindAbsentInRepetitiveLines)->Unit(benchmark::kMicrosecond);

// Every byte of the text is frequent in every line: the slowest case for the search.
void BM_FindAbsentInAlternatingLines(benchmark::State &state)
{
    std::string line;
    while (line.size() < 255)
        line += "ab";
    line.resize(255);
    const TextLines lines(std::vector<std::string>(10000, line));
    std::string text;
    while (text.size() < 62)
        text += "ab";
    text += "ba";
    for (auto _ : state)
        benchmark::DoNotOptimize(findLine(lines, 0, text));
}
BENCHMARK(BM_FindAbsentInAlternatingLines)->Unit(benchmark::kMicrosecond);

// A text that is the second byte of every character of the line: each place it occurs
// matches its bytes and is refused only for starting inside a character (ア is 83 41).
void BM_FindAbsentAsTrailBytes(benchmark::State &state)
{
    std::string line;
    while (line.size() + 2 <= 255)
        line += "\x83\x41";
    const TextLines lines(std::vector<std::string>(10000, line));
    for (auto _ : state)
        benchmark::DoNotOptimize(findLine(lines, 0, "A"));
}
BENCHMARK(BM_FindAbsentAsTrailBytes)->Unit(benchmark::kMicrosecond);

// The same with half-width and full-width forms taken as one: every line is folded (its
// half-width kana become full-width ones) before it is searched.
void BM_FindAbsentFoldedInCsvLines(benchmark::State &state)
{
    const TextLines lines(csvDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(findLine(lines, 0, "\x8c\x9f\x8d\xf5", FindRule{true}));
}
BENCHMARK(BM_FindAbsentFoldedInCsvLines)->Unit(benchmark::kMicrosecond);

// Find previous from the last line up to line 0, nothing found.
void BM_FindPreviousAbsentInCsvLines(benchmark::State &state)
{
    const TextLines lines(csvDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(findLineBackward(lines, 9999, "\x8c\x9f\x8d\xf5"));
}
BENCHMARK(BM_FindPreviousAbsentInCsvLines)->Unit(benchmark::kMicrosecond);

// The find list's search: every line that holds a digit (nearly all of them), folded.
void BM_FindAllFoldedInCsvLines(benchmark::State &state)
{
    const TextLines lines(csvDocument());
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::vector<int> all = findAllLines(lines, "\x82\x50", FindRule{true}); // １
        hits = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FindAllFoldedInCsvLines)->Unit(benchmark::kMicrosecond);

} // namespace
