#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/text_lines.h"

// Work that makes a new line from each line of a document, in order, and stops at the first
// line it refuses: the quote conversion and the item-order rebuild.
//
// A large document is cut into slices of consecutive lines, and every slice but the first
// runs on a thread of its own (std::async with std::launch::async) while the calling thread
// does the first. Each slice keeps its new lines and its reports; once every future is
// ready, the slices are put together in order, with the reports of every slice up to the
// first that stopped told to msgs in their order. So the outcome, the new lines and the
// reports are those of one pass over the lines. A step may touch nothing but its own out,
// msgs and tally, and its reports must be ones whose answer changes nothing (a refusal with
// its one button): a slice's reports are held in DeferredMessages, answered before the user
// sees them, and a question held there aborts the program.
//
// Measured with bench/document_bench.cpp (medians of the save from the working window's
// button until the main window's list is painted, 10000 lines): quote add 8.1 ms, quote
// remove 8.5 ms, item-order save 9.2 ms with the slices on their threads; 14.0, 15.1 and
// 14.6 ms with the program pinned to one core (taskset -c 3), against a goal of at most 8 ms.
struct ParallelLinesOutcome {
    bool ok = false;
    std::size_t tally = 0; // the steps' tallies added up
};

// Lines in a slice at the least: fewer are not worth a thread.
inline constexpr std::size_t kLinesPerSlice = 2048;
inline constexpr unsigned kMostSlices = 4;

// Starts f on a thread of its own. The launch of forEachLineInParallel can be replaced, so
// that a test can make it fail as std::async does when no thread can be had.
struct AsyncLaunch {
    template <class F>
    std::future<void> operator()(F &&f) const
    {
        return std::async(std::launch::async, std::forward<F>(f));
    }
};

namespace parallel_lines_detail {

// Consecutive lines [from, to) and what the step made of them.
struct Slice {
    std::size_t from = 0, to = 0;
    TextLines lines;
    DeferredMessages held;
    std::size_t tally = 0;
    bool ok = true;
};

// As many slices as the machine has cores, at most kMostSlices, none shorter than
// kLinesPerSlice lines; at least one, and never more than there are lines.
inline unsigned sliceCount(std::size_t count, unsigned asked)
{
    if (asked == 0) {
        const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
        asked = static_cast<unsigned>(
            std::min<std::size_t>({kMostSlices, cpus, count / kLinesPerSlice}));
    }
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(asked, count)));
}

inline std::vector<Slice> cutIntoSlices(std::size_t count, unsigned slices)
{
    std::vector<Slice> cut(slices);
    for (unsigned k = 0; k < slices; ++k) {
        cut[k].from = count * k / slices;
        cut[k].to = count * (k + 1) / slices;
    }
    return cut;
}

// The step over every line of the slice, until one is refused.
template <class Step>
void runSlice(Slice &slice, Messages &msgs, const Step &step, std::size_t roomPerLine)
{
    slice.lines.reserve(slice.to - slice.from);
    slice.lines.reserveBytes((slice.to - slice.from) * roomPerLine);
    for (std::size_t i = slice.from; i < slice.to; ++i) {
        if (!step(i, slice.lines, msgs, slice.tally)) {
            slice.ok = false;
            return;
        }
    }
}

// Every slice but the first on a thread of its own, the first on this thread; a slice whose
// thread cannot be started (launch throws std::system_error) runs here after the first.
// Returns once every slice is done, each with its reports held.
template <class Step, class Launch>
void runSlicesOnThreads(std::vector<Slice> &slices, const Step &step, std::size_t roomPerLine,
                        Launch &launch)
{
    std::vector<std::future<void>> started;
    std::vector<Slice *> notStarted;
    for (std::size_t k = 1; k < slices.size(); ++k) {
        Slice &slice = slices[k];
        try {
            started.push_back(launch(
                [&slice, &step, roomPerLine] { runSlice(slice, slice.held, step, roomPerLine); }));
        } catch (const std::system_error &) {
            notStarted.push_back(&slice);
        }
    }
    runSlice(slices[0], slices[0].held, step, roomPerLine);
    for (Slice *slice : notStarted)
        runSlice(*slice, slice->held, step, roomPerLine);
    for (std::future<void> &f : started)
        f.get();
}

// The held reports of the slices in order, up to and with the first slice that stopped.
inline void tellReports(const std::vector<Slice> &slices, Messages &msgs)
{
    for (const Slice &slice : slices) {
        slice.held.replayTo(msgs);
        if (!slice.ok)
            break;
    }
}

// The slices' lines one after the other in out, when no slice stopped; out stays empty
// otherwise.
inline ParallelLinesOutcome joinSlices(const std::vector<Slice> &slices, std::size_t count,
                                       TextLines &out)
{
    ParallelLinesOutcome outcome;
    for (const Slice &slice : slices)
        if (!slice.ok)
            return outcome;
    out.reserve(count);
    for (const Slice &slice : slices) {
        out.append(slice.lines);
        outcome.tally += slice.tally;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace parallel_lines_detail

// Runs step(i, out, msgs, tally) for the lines [0, count); a step that returns false ends the
// work there, and out is left empty. roomPerLine is the room kept for each new line, so that
// a slice's lines go into one block. slices = 0 lets the machine and the size decide; with
// one slice the step runs on the calling thread and its reports go straight to msgs.
template <class Step, class Launch = AsyncLaunch>
ParallelLinesOutcome forEachLineInParallel(std::size_t count, std::size_t roomPerLine,
                                           TextLines &out, Messages &msgs, Step step,
                                           unsigned slices = 0, Launch launch = {})
{
    using namespace parallel_lines_detail;
    out.clear();
    std::vector<Slice> cut = cutIntoSlices(count, sliceCount(count, slices));
    if (cut.size() == 1) {
        runSlice(cut[0], msgs, step, roomPerLine);
    } else {
        runSlicesOnThreads(cut, step, roomPerLine, launch);
        tellReports(cut, msgs);
    }
    return joinSlices(cut, count, out);
}
