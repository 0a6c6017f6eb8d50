// Undo and redo on the largest document a quote conversion can take: 10000 lines of 32
// items, 191 bytes each and 255 once every item is quoted. Each undo and redo is timed with
// the refills of the list and the grid it makes and the repaint of the view shown (the
// scripted clock runs the short waits through at once). The memory benchmark converts and
// undoes a hundred times and gives the process's resident size beside the one it had with
// the document just open; run it alone (--benchmark_filter=BM_Undo_HundredConversions) so
// that no other benchmark's memory counts.
#include <benchmark/benchmark.h>

#if CELDO_BENCH_WINDOWS

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>

#include "app/main_window.h"
#include "app/window_set.h"
#include "bench_support.h"
#include "grid/grid_view.h"
#include "restructure/quote_window.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"

namespace {

const std::string &quotableFile()
{
    static const std::string bytes = [] {
        std::string b;
        for (int i = 0; i < 10000; ++i)
            b += bench::quotableLine(i) + "\r\n";
        return b;
    }();
    return bytes;
}

double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))
           / (1024.0 * 1024.0);
}

// The main window with its quote window on the scripted platform, the document open.
struct UndoWindow {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<QuoteWindow> quotes;

    UndoWindow()
    {
        fp.files.files["/data/quotable.csv"] = quotableFile();
        w = std::make_unique<MainWindow>(pf, std::string());
        quotes = std::make_unique<QuoteWindow>(w->state(), pf);
        WindowSet ws;
        ws.quotes = quotes.get();
        w->setWindows(ws);
        w->show();
        QCoreApplication::processEvents();
        fp.dialogs.openAnswers.push_back(std::string("/data/quotable.csv"));
        w->openFileFromDialog();
        paint();
    }
    void convert()
    {
        fp.modal.then([](QDialog &d) { child<QPushButton>(d, "BtnQuatationAddSave")->click(); });
        w->convertQuotes();
    }
    void paint()
    {
        QListView *list = child<QListView>(*w, "ListBox1");
        QAbstractScrollArea *view = list;
        if (list->isHidden())
            view = child<GridView>(*w, "StringGrid1");
        view->viewport()->repaint();
    }
    bool quoted() const { return std::as_const(w->state().FileLines)[0].front() == '"'; }
};

void undoOrRedo(benchmark::State &state, bool undo, bool grid)
{
    UndoWindow win;
    if (grid)
        win.w->switchView();
    win.convert();
    if (!win.quoted())
        state.SkipWithError("the conversion did not happen");
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            win.w->undo();
            win.paint();
            state.ResumeTiming();
        }
        if (undo)
            win.w->undo();
        else
            win.w->redo();
        win.paint();
        state.PauseTiming();
        if (win.quoted() == undo)
            state.SkipWithError("the step was not taken");
        if (undo) {
            win.w->redo();
            win.paint();
        }
        state.ResumeTiming();
    }
}

void BM_UndoQuoteConversion(benchmark::State &state)
{
    undoOrRedo(state, true, false);
}
BENCHMARK(BM_UndoQuoteConversion)->Unit(benchmark::kMillisecond);
void BM_RedoQuoteConversion(benchmark::State &state)
{
    undoOrRedo(state, false, false);
}
BENCHMARK(BM_RedoQuoteConversion)->Unit(benchmark::kMillisecond);
void BM_UndoQuoteConversionInGrid(benchmark::State &state)
{
    undoOrRedo(state, true, true);
}
BENCHMARK(BM_UndoQuoteConversionInGrid)->Unit(benchmark::kMillisecond);
void BM_RedoQuoteConversionInGrid(benchmark::State &state)
{
    undoOrRedo(state, false, true);
}
BENCHMARK(BM_RedoQuoteConversionInGrid)->Unit(benchmark::kMillisecond);

// A hundred conversions, each undone, on a window whose document was just opened.
void BM_Undo_HundredConversions(benchmark::State &state)
{
    double open = 0, after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto win = std::make_unique<UndoWindow>();
        // The grid is filled too, as a user who looked at it once has it.
        win->w->switchView();
        win->w->switchView();
        open = residentMB();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            win->convert();
            win->w->undo();
        }
        state.PauseTiming();
        if (win->quoted())
            state.SkipWithError("the last undo did not happen");
        after = residentMB();
        win.reset();
        state.ResumeTiming();
    }
    state.counters["rss_open_MB"] = open;
    state.counters["rss_after_MB"] = after;
    state.counters["rss_ratio"] = open > 0 ? after / open : 0;
}
BENCHMARK(BM_Undo_HundredConversions)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

#endif
