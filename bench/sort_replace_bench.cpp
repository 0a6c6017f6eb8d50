// The sort and the replacement on the largest document, the work alone: what the sort window
// and the replace command do between the user's click and the main window's refill.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "core/line_sort.h"
#include "core/replace_text.h"

namespace {

const TextLines &largest()
{
    static const TextLines lines = [] {
        std::vector<std::string> v;
        v.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            v.push_back(bench::largestLine(i));
        return TextLines(v);
    }();
    return lines;
}

// Item 3 of every line as text (0) or as a number (1), header kept.
void BM_SortLargest(benchmark::State &state)
{
    const SortRequest request{
        {{3, false, state.range(0) ? SortCompare::Number : SortCompare::Text}}, true};
    for (auto _ : state) {
        std::vector<int> order = sortedOrder(largest(), request);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortLargest)->ArgName("number")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Three keys: text, number descending, text.
void BM_SortLargestThreeKeys(benchmark::State &state)
{
    const SortRequest request{{{5, false, SortCompare::Text},
                               {3, true, SortCompare::Number},
                               {1, false, SortCompare::Text}},
                              true};
    for (auto _ : state) {
        TextLines sorted = sortLines(largest(), request);
        benchmark::DoNotOptimize(sorted.size());
    }
}
BENCHMARK(BM_SortLargestThreeKeys)->Unit(benchmark::kMillisecond);

// 東 by 西 in every line (the same length, so every line keeps the rules), and a text no line
// holds.
void BM_ReplaceLargest(benchmark::State &state)
{
    const std::string find = state.range(0) ? "\x93\x8c" : "zzzq";
    for (auto _ : state) {
        ReplaceResult r = replaceInLines(largest(), {find, "\x90\xbc", 0, LineEnd::CrLf});
        benchmark::DoNotOptimize(r.places);
    }
}
BENCHMARK(BM_ReplaceLargest)->ArgName("hits")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
