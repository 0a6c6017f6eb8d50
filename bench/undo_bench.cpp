// Undo and redo on the largest document a quote conversion can take: 10000 lines of 32
// items, 191 bytes each and 255 once every item is quoted. Each undo and redo is timed with
// the refills of the list and the grid it makes and the repaint of the view shown (the
// scripted clock runs the short waits through at once). The memory a deep history takes is
// measured in a process of its own (undo_memory_bench.cpp).
#include <benchmark/benchmark.h>

#if CELDO_BENCH_WINDOWS

#include "undo_window.h"

namespace {

using undo_bench::UndoWindow;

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

} // namespace

#endif
