// The crash journal on the largest document a quote conversion can take (10000 lines of 32
// items, 191 bytes each, 255 quoted). BM_JournalRedoQuoteConversion is a change of every line
// as the user waits for it, journal included: the redo with its refills and repaint, the
// change handed to the journal's thread (BM_RedoQuoteConversion is the same without a
// journal). BM_JournalRecordOfEveryLine is what that thread makes of such a change, the
// record with its checksum, beside BM_JournalMemchrFloor, a memchr scan of the same bytes;
// BM_JournalContentOfLargest is the sum of the document's content that each load and save
// with a journal makes; BM_JournalReplayLargest is what the offer at an open waits for: a
// journal of a snapshot and a hundred changes read back, checked and replayed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "bench_support.h"
#include "core/journal.h"

namespace {

TextLines quotableLines(bool quoted)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        std::string l = bench::quotableLine(i);
        if (quoted) {
            std::string q = "\"";
            for (char c : l)
                q += c == ',' ? std::string("\",\"") : std::string(1, c);
            l = q + "\"";
        }
        lines.push_back(std::move(l));
    }
    return TextLines(lines);
}

void BM_JournalRecordOfEveryLine(benchmark::State &state)
{
    const TextLines doc = quotableLines(true);
    std::string out;
    for (auto _ : state) {
        out.clear();
        journal::appendChange(out, journal::Kind::Recorded, 0, doc.size(), doc, {0, false},
                              {0, false});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_JournalRecordOfEveryLine)->Unit(benchmark::kMillisecond);

void BM_JournalMemchrFloor(benchmark::State &state)
{
    const TextLines doc = quotableLines(true);
    std::string bytes;
    journal::appendChange(bytes, journal::Kind::Recorded, 0, doc.size(), doc, {0, false},
                          {0, false});
    for (auto _ : state) {
        const char *p = bytes.data();
        const char *end = p + bytes.size();
        std::size_t n = 0;
        while (const void *q = std::memchr(p, '\x01', static_cast<std::size_t>(end - p))) {
            ++n;
            p = static_cast<const char *>(q) + 1;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_JournalMemchrFloor)->Unit(benchmark::kMillisecond);

// What each load and each save over the file adds with a journal: the content its journal
// starts from, summed.
void BM_JournalContentOfLargest(benchmark::State &state)
{
    const TextLines doc = quotableLines(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(journal::contentOf(doc, LineEnd::CrLf).crc);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * journal::contentOf(doc, LineEnd::CrLf).size);
}
BENCHMARK(BM_JournalContentOfLargest)->Unit(benchmark::kMillisecond);

void BM_JournalReplayLargest(benchmark::State &state)
{
    const TextLines base = quotableLines(false);
    const TextLines quoted = quotableLines(true);
    std::string bytes;
    journal::appendHeader(bytes, journal::Header{});
    journal::appendSnapshot(bytes, quoted, {0, false});
    // A hundred record edits, one line each, and a conversion undone and redone.
    for (int k = 0; k < 100; ++k) {
        const TextLines one(
            std::vector<std::string>{std::string(quoted[static_cast<std::size_t>(k) * 97])});
        journal::appendChange(bytes, journal::Kind::Recorded, static_cast<std::size_t>(k) * 97, 1,
                              one, {k, false}, {k, false});
    }
    for (auto _ : state) {
        const journal::Parsed p = journal::parse(bytes);
        TextLines doc;
        EditHistory history;
        const journal::Replay r = journal::replay(p, &base, doc, history);
        if (r.applied != 101 || !r.fitted)
            state.SkipWithError("the replay did not apply every record");
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_JournalReplayLargest)->Unit(benchmark::kMillisecond);

} // namespace

#if CELDO_BENCH_WINDOWS

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>

#include "app/main_window.h"
#include "app/window_set.h"
#include "platform/journal_store.h"
#include "restructure/quote_window.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"

namespace {

void BM_JournalRedoQuoteConversion(benchmark::State &state)
{
    char tmpl[] = "/tmp/celdo-journal-bench-XXXXXX";
    const std::filesystem::path folder(::mkdtemp(tmpl));
    std::string file;
    for (int i = 0; i < 10000; ++i)
        file += bench::quotableLine(i) + "\r\n";
    {
        FakePlatform fp;
        Platform pf = fp.platform();
        fp.files.files["/data/quotable.csv"] = file;
        JournalStore store(folder.string());
        auto w = std::make_unique<MainWindow>(pf, std::string(), nullptr, &store);
        QuoteWindow quotes(w->state(), pf);
        WindowSet ws;
        ws.quotes = &quotes;
        w->setWindows(ws);
        w->show();
        QCoreApplication::processEvents();
        fp.dialogs.openAnswers.push_back(std::string("/data/quotable.csv"));
        w->openFileFromDialog();
        fp.modal.then([](QDialog &d) { child<QPushButton>(d, "BtnQuatationAddSave")->click(); });
        w->convertQuotes();
        QListView *list = child<QListView>(*w, "ListBox1");
        const auto quoted = [&w] {
            return std::as_const(w->state().documentLines)[0].front() == '"';
        };
        if (!quoted())
            state.SkipWithError("the conversion did not happen");
        for (auto _ : state) {
            state.PauseTiming();
            w->undo();
            list->viewport()->repaint();
            store.flush(); // the thread idle, as after a second of the user's thinking
            state.ResumeTiming();
            w->redo();
            list->viewport()->repaint();
            state.PauseTiming();
            if (!quoted())
                state.SkipWithError("the redo did not happen");
            state.ResumeTiming();
        }
        store.flush();
        w.reset();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalRedoQuoteConversion)->Unit(benchmark::kMillisecond);

} // namespace

#endif
