// The memory a deep undo history takes, in a process of its own so that no other benchmark's
// memory counts: a hundred quote conversions on the largest document they can take (quotes
// added, then taken away, in turn), every one a step the history holds at the end. Gives the
// process's resident size with the document just open, after the hundred steps, their ratio,
// and the number of steps that can be taken back at the end.
//
//   build/undo_memory_bench
#include <benchmark/benchmark.h>

#include <memory>

#include <QAction>
#include <QApplication>

#include "undo_window.h"

namespace {

using undo_bench::residentMB;
using undo_bench::UndoWindow;

void BM_Undo_HundredConversions(benchmark::State &state)
{
    double open = 0, after = 0;
    int held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto win = std::make_unique<UndoWindow>();
        // The grid is filled too, as a user who looked at it once has it.
        win->w->switchView();
        win->w->switchView();
        open = residentMB();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            win->convert(i % 2 == 0);
        state.PauseTiming();
        if (win->quoted())
            state.SkipWithError("the last conversion did not take the quotes away");
        after = residentMB();
        // The steps the history holds: taken back one by one until there is none.
        QAction *undo = child<QAction>(*win->w, "MenuUndo");
        for (held = 0; undo->isEnabled() && held < 1000; ++held)
            win->w->undo();
        win.reset();
        state.ResumeTiming();
    }
    state.counters["rss_open_MB"] = open;
    state.counters["rss_after_MB"] = after;
    state.counters["rss_ratio"] = open > 0 ? after / open : 0;
    state.counters["steps_held"] = held;
}
BENCHMARK(BM_Undo_HundredConversions)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
