// Copies to the clipboard from the largest document (10000 lines of 255 bytes, 32 items
// each), timed from the key press until the clipboard holds the text: every line of the list
// (Ctrl+C), every cell of the grid as tab-separated text (Ctrl+C) and every row of the grid as
// whole lines (Ctrl+Shift+C); and the tab-separated text alone, as the core builds it.
#include <benchmark/benchmark.h>

#if CELDO_BENCH_WINDOWS

#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListView>

#include "app/main_window.h"
#include "app/window_set.h"
#include "bench_support.h"
#include "core/copy_text.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"

namespace {

const std::string &largestFile()
{
    static const std::string bytes = [] {
        std::string b;
        for (int i = 0; i < 10000; ++i)
            b += bench::largestLine(i) + "\r\n";
        return b;
    }();
    return bytes;
}

// The main window on the scripted platform with the largest document open.
struct CopyWindow {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> w;

    CopyWindow()
    {
        fp.files.files["/data/big.csv"] = largestFile();
        w = std::make_unique<MainWindow>(pf, std::string());
        w->setWindows(WindowSet{});
        w->show();
        QCoreApplication::processEvents();
        fp.dialogs.openAnswers.push_back(std::string("/data/big.csv"));
        w->openFileFromDialog();
        QCoreApplication::processEvents();
    }
    QListView *list() const { return child<QListView>(*w, "ListBox1"); }
    GridView *grid() const { return child<GridView>(*w, "StringGrid1"); }
    static void press(QWidget *on, Qt::KeyboardModifiers mods)
    {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_C, mods, QStringLiteral("c"));
        QApplication::sendEvent(on, &down);
    }
};

// Runs the copy key on the view; the clipboard must then hold at least minChars characters
// (a line of 255 bytes holds double-byte characters: fewer characters than bytes).
void copyAll(benchmark::State &state, bool grid, Qt::KeyboardModifiers mods, qsizetype minChars)
{
    CopyWindow win;
    QWidget *view = win.list();
    if (grid) {
        win.w->switchView();
        view = win.grid();
        win.grid()->selectAll();
    } else {
        win.list()->selectAll();
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (auto _ : state) {
        state.PauseTiming();
        clipboard->clear();
        state.ResumeTiming();
        CopyWindow::press(view, mods);
        state.PauseTiming();
        if (clipboard->text().size() < minChars) {
            state.SkipWithError("the clipboard did not get the copy");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_CopyListEveryLine(benchmark::State &state)
{
    copyAll(state, false, Qt::ControlModifier, 10000 * 150);
}
BENCHMARK(BM_CopyListEveryLine)->Unit(benchmark::kMillisecond);

void BM_CopyGridEveryCell(benchmark::State &state)
{
    copyAll(state, true, Qt::ControlModifier, 10000 * 150);
}
BENCHMARK(BM_CopyGridEveryCell)->Unit(benchmark::kMillisecond);

void BM_CopyGridEveryLine(benchmark::State &state)
{
    copyAll(state, true, Qt::ControlModifier | Qt::ShiftModifier, 10000 * 150);
}
BENCHMARK(BM_CopyGridEveryLine)->Unit(benchmark::kMillisecond);

// The tab-separated text of every cell, without the selection, decoding and clipboard.
void BM_TabSeparatedCellsText(benchmark::State &state)
{
    CopyWindow win;
    win.w->switchView();
    const GridTable &table = win.grid()->gridModel().table();
    std::vector<int> lines(10000), items(32);
    for (int i = 0; i < 10000; ++i)
        lines[static_cast<std::size_t>(i)] = i;
    for (int k = 0; k < 32; ++k)
        items[static_cast<std::size_t>(k)] = k;
    for (auto _ : state)
        benchmark::DoNotOptimize(tabSeparatedCells(table, lines, items));
}
BENCHMARK(BM_TabSeparatedCellsText)->Unit(benchmark::kMillisecond);

} // namespace

#endif
