// The undo history within its budget: 500 quote conversions of the largest document a
// conversion takes (10000 lines of 32 items), quotes added and removed in turn, none undone,
// through the main window and its quote window on the scripted platform. The counters give
// the process's resident size with the document just open and after the 500 conversions
// (and once more after malloc_trim, without what the allocator keeps of memory freed),
// what the history counts against its budget of 64 MB, and the steps it then holds, found
// by undoing until nothing is left to undo, each undo checked to take the document one
// conversion back. Run it alone
// (--benchmark_filter=BM_Undo_FiveHundredConversionsWithinBudget) so that no other
// benchmark's memory counts.
#include <benchmark/benchmark.h>

#if CELDO_BENCH_WINDOWS

#include <malloc.h>

#include "undo_window.h"

namespace {

using undo_bench::residentMB;
using undo_bench::UndoWindow;

void BM_Undo_FiveHundredConversionsWithinBudget(benchmark::State &state)
{
    double open = 0, after = 0, live = 0, history = 0;
    int held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto win = std::make_unique<UndoWindow>(false);
        // The grid is filled too, as a user who looked at it once has it.
        win->w->switchView();
        win->w->switchView();
        open = residentMB();
        state.ResumeTiming();
        for (int i = 0; i < 500; ++i) {
            win->convert(i % 2 == 0);
            if (win->quoted() != (i % 2 == 0)) {
                state.SkipWithError("a conversion did not happen");
                break;
            }
        }
        state.PauseTiming();
        after = residentMB();
        history = static_cast<double>(win->w->history().heldBytes()) / (1024.0 * 1024.0);
        // What the allocator keeps of memory freed, given back: what is left is what lives.
        ::malloc_trim(0);
        live = residentMB();
        // The steps held: each undo goes one conversion back, as long as there is one.
        QAction *undo = child<QAction>(*win->w, "MenuUndo");
        held = 0;
        while (undo->isEnabled()) {
            const bool was = win->quoted();
            win->w->undo();
            if (win->quoted() == was) {
                state.SkipWithError("an undo did not take the document one conversion back");
                break;
            }
            ++held;
        }
        win.reset();
        state.ResumeTiming();
    }
    state.counters["rss_open_MB"] = open;
    state.counters["rss_after_MB"] = after;
    state.counters["rss_growth_MB"] = after - open;
    state.counters["rss_trimmed_MB"] = live;
    state.counters["steps_held"] = held;
    state.counters["history_MB"] = history;
}
BENCHMARK(BM_Undo_FiveHundredConversionsWithinBudget)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

#endif
