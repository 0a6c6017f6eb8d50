// The merge of a 5000-line file into a 5000-line document and the quote conversion of
// 10000 lines of 32 items: the work alone, and the same through their windows (the open
// dialog and the window's showing stubbed out, the list filled and selected). What the main
// window does after them is in document_bench.cpp.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>

#include "bench_support.h"
#include "core/load_check.h"
#include "core/merge_lines.h"
#include "core/quote_convert.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "support/file_bytes.h"
#include "ui/file_reading.h"

namespace {

using Silent = bench::SilentMessages;
using Buffer = bench::MemoryFile;

// 32 items in 191 bytes: exactly 255 once every item is quoted.
std::string makeLine(int n)
{
    // The line grows by two quotes for each of its 32 items: 191 + 2 * 32 = 255 bytes. A change to
    // the item count or the unquoted length shifts that sum.
    return bench::quotableLine(n);
}

std::vector<std::string> makeLines(int count)
{
    std::vector<std::string> v;
    v.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v.push_back(makeLine(i));
    return v;
}

// Built on the first call and kept for the rest of the process. Callers get a const reference and
// must copy it before changing any line.
const std::vector<std::string> &doc5000()
{
    static const std::vector<std::string> v = makeLines(5000);
    return v;
}

// The same 5000 lines as doc5000, but as the bytes of one file, so that the merge has to read and
// split them again.
const std::string &other5000()
{
    static const std::string b = fileOf(makeLines(5000));
    return b;
}

const TextLines &doc10000()
{
    static const TextLines v(makeLines(10000));
    return v;
}

const TextLines &quoted10000()
{
    // The quoted input comes from the same conversion that BM_QuoteAdd times, so the two quote
    // benchmarks work on the same items. The lambda runs once, when the static is initialised.
    static const TextLines v = [] {
        Silent msgs;
        TextLines out;
        convertQuotes(doc10000(), QuoteMode::Add, out, msgs);
        return out;
    }();
    return v;
}

// ---- the platform, stubbed: one file to open, a show that runs the user's steps --------

struct StubDialogs : FileDialogs {
    // The path only has to be present: openRead below ignores it and serves the same bytes for any
    // name.
    std::optional<std::string> openFile(QWidget *) override { return std::string("/b/other.csv"); }
    std::optional<std::string> saveFile(QWidget *, const std::string &,
                                        const std::string &) override
    {
        return std::nullopt;
    }
};
// Stands in for a dialog's event loop: exec runs steps synchronously and returns whatever result
// they left in the dialog. A benchmark that opens a window must set steps first, as calling an
// empty std::function throws std::bad_function_call.
struct StubModal : DialogRunner {
    std::function<void(QDialog &)> steps;
    int exec(QDialog &d) override
    {
        steps(d);
        return d.result();
    }
};
struct StubEventPump : EventPump {
    // The clock stands still, so the time between any two calls is 0.
    std::int64_t ticks() override { return 0; }
    void processEvents() override {}
};
struct StubFiles : TextFiles {
    bool exists(const std::string &) override { return true; }
    std::unique_ptr<ReadableFile> openRead(const std::string &, std::string &) override
    {
        // Each open makes a new reader, so no read position carries over from one iteration to the
        // next.
        return std::make_unique<Buffer>(other5000());
    }
    using TextFiles::writeLines;
    // Reports success and drops the lines, so no disk time enters the figures. An override hides
    // the base's other overloads of the same name; the using declaration above keeps them
    // callable.
    bool writeLines(const std::string &, const TextLines &, std::string &, LineEnds,
                    std::vector<std::string> &) override
    {
        return true;
    }
    std::optional<std::string> interruptedSaveCopy(const std::string &) override
    {
        return std::nullopt;
    }
    bool restoreInterruptedSave(const std::string &, const std::string &, std::string &) override
    {
        return true;
    }
    void discardInterruptedSave(const std::string &) override {}
};
struct StubSettings : SettingsStore {
    std::string path() const override { return "/b/celdo.INI"; }
    SettingsText read() override { return {}; }
    bool write(const std::string &, std::string &) override { return true; }
};
struct StubHelp : HelpViewer {
    void showSection(const std::string &, const std::string &) override {}
};
struct StubSwitcher : WindowSwitcher {
    bool activateFirst(const std::vector<std::string> &) override { return false; }
};
struct StubScreen : ScreenInfo {
    QSize size() const override { return {1024, 768}; }
};

// pf must stay the last member: members are initialised in the order of their declaration, and it
// is built from the nine before it. The window benchmarks set modal.steps after construction and
// count on pf reaching that same modal.
struct Stubs {
    Silent messages;
    StubDialogs dialogs;
    StubModal modal;
    StubEventPump events;
    StubFiles files;
    StubSettings settings;
    StubHelp help;
    StubSwitcher switcher;
    StubScreen screen;
    Platform pf{messages, dialogs, modal, events, files, settings, help, switcher, screen};
};

// ---- merge ------------------------------------------------------------------------------

void BM_MergeReadAndInsert(benchmark::State &state)
{
    // The merge window's own path: the other file read as it reads it, into the entries of its
    // list, then inserted into the document's lines.
    Stubs stubs;
    LoadOptions merge;
    merge.testLastItemLength = false;
    // Converted once here, so that the paused part of each iteration only copies it. The merge
    // grows its document in place: without a new copy the second iteration would end with 15000
    // lines and fail the size check.
    const TextLines doc0(doc5000());
    for (auto _ : state) {
        state.PauseTiming();
        TextLines doc = doc0;
        state.ResumeTiming();
        TextLines read;
        if (readCheckedFile(stubs.pf, "/b/other.csv", ReadingMode::ReadToEnd, read, nullptr, merge)
            != LoadOutcome::Success)
            state.SkipWithError("the other file did not load");
        // The trip from TextLines to strings and back to TextLines in the merge call is part of
        // the path measured, so it stays inside the timed part.
        const std::vector<std::string> entries = read.toStrings();
        std::int16_t current = 2500;
        mergeLines(doc, TextLines(entries), current, MergeSide::AfterCurrent, stubs.messages);
        if (doc.size() != 10000)
            state.SkipWithError("the merge is not complete");
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_MergeReadAndInsert)->Unit(benchmark::kMillisecond);

// Open, list the 5000 lines with line 0 selected, insert after the current line.
void BM_MergeWindow(benchmark::State &state)
{
    Stubs stubs;
    DocumentState st;
    MergeWindow window(st, stubs.pf);
    // The steps capture window by reference, so they can only be set once it exists. It is
    // declared after st and stubs and so is destroyed before them, while both are still alive.
    stubs.modal.steps = [&window](QDialog &) {
        window.chooseFile();
        window.mergeAfterCurrentLine();
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Assigned while the clock is stopped, so that the conversion from strings is not counted
        // and each run begins with 5000 lines.
        st.documentLines = doc5000();
        state.ResumeTiming();
        const DocumentEdit merged = window.run(st.documentLines, 2500);
        // lines is tested before it is read, as an edit may come back without any. A full merge
        // has 5000 + 5000 = 10000.
        if (!merged.lines || merged.lines->size() != 10000)
            state.SkipWithError("the merge is not complete");
    }
}
BENCHMARK(BM_MergeWindow)->Unit(benchmark::kMillisecond);

// ---- quotes -----------------------------------------------------------------------------

void BM_QuoteAdd(benchmark::State &state)
{
    Silent msgs;
    for (auto _ : state) {
        // Declared inside the loop so that each conversion starts with an empty result; freeing it
        // is timed too.
        TextLines out;
        if (!convertQuotes(doc10000(), QuoteMode::Add, out, msgs) || out.size() != 10000)
            state.SkipWithError("the conversion was refused");
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_QuoteAdd)->Unit(benchmark::kMillisecond);

// Reads 255 bytes a line where BM_QuoteAdd reads 191, so the two times are not for equal input.
void BM_QuoteRemove(benchmark::State &state)
{
    Silent msgs;
    for (auto _ : state) {
        TextLines out;
        if (!convertQuotes(quoted10000(), QuoteMode::Remove, out, msgs) || out.size() != 10000)
            state.SkipWithError("the conversion was refused");
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_QuoteRemove)->Unit(benchmark::kMillisecond);

// The window's list filled from the document with line 0 selected, then the conversion.
void BM_QuoteWindow(benchmark::State &state)
{
    Stubs stubs;
    DocumentState st;
    QuoteWindow window(st, stubs.pf);
    // One window serves all iterations, so its construction is not timed, while what run does on
    // each call is.
    stubs.modal.steps = [&window](QDialog &) { window.addQuotesAndSave(); };
    for (auto _ : state) {
        state.PauseTiming();
        st.documentLines = doc10000();
        state.ResumeTiming();
        if (!window.run(st.documentLines, 0).lines)
            state.SkipWithError("the conversion was refused");
    }
}
BENCHMARK(BM_QuoteWindow)->Unit(benchmark::kMillisecond);

} // namespace
