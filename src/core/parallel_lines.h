#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include "core/messages.h"
#include "core/text_lines.h"

// Work that makes a new line from each line of a document, in order, and stops at the first
// line it refuses: the quote conversion and the item-order rebuild.
//
// A large document is done in parts at once, one thread for each part: each part keeps its
// new lines and its reports, and the parts are put together in order afterwards, with the
// reports of every part up to the first that stopped told to msgs in their order. So the
// outcome, the new lines and the reports are those of one pass over the lines. A step may
// touch nothing but its own out, msgs and tally, and its reports must be ones whose answer
// changes nothing (a refusal with its one button): a part's reports are answered before the
// user sees them.
struct ParallelLinesOutcome {
    bool ok = false;
    std::size_t tally = 0; // the steps' tallies added up
};

// Lines in a part at the least: fewer are not worth a thread.
inline constexpr std::size_t kLinesPerSlice = 2048;
inline constexpr unsigned kMostSlices = 4;

// Runs step(i, out, msgs, tally) for the lines [0, count); a step that returns false ends the
// work there, and out is left empty. roomPerLine is the room kept for each new line, so that
// a part's lines go into one block. parts = 0 lets the machine and the size decide.
template <class Step>
ParallelLinesOutcome forEachLineInParallel(std::size_t count, std::size_t roomPerLine, TextLines &out,
                                 Messages &msgs, Step step, unsigned parts = 0)
{
    out.clear();
    if (parts == 0) {
        const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
        parts = static_cast<unsigned>(std::min<std::size_t>({kMostSlices, cpus, count / kLinesPerSlice}));
    }
    parts = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(parts, count)));

    struct Slice {
        std::size_t from = 0, to = 0;
        TextLines lines;
        DeferredMessages held;
        std::size_t tally = 0;
        bool ok = true;
    };
    auto run = [&step, roomPerLine](Slice &p, Messages &m) {
        p.lines.reserve(p.to - p.from);
        p.lines.reserveBytes((p.to - p.from) * roomPerLine);
        for (std::size_t i = p.from; i < p.to; ++i) {
            if (!step(i, p.lines, m, p.tally)) {
                p.ok = false;
                return;
            }
        }
    };
    std::vector<Slice> ps(parts);
    for (unsigned k = 0; k < parts; ++k) {
        ps[k].from = count * k / parts;
        ps[k].to = count * (k + 1) / parts;
    }
    if (parts == 1) {
        // One part: its reports go straight to msgs.
        run(ps[0], msgs);
    } else {
        std::vector<std::future<void>> others;
        std::vector<Slice *> unstarted;
        for (unsigned k = 1; k < parts; ++k) {
            Slice &p = ps[k];
            try {
                others.push_back(std::async(std::launch::async, [&run, &p] { run(p, p.held); }));
            } catch (const std::system_error &) {
                unstarted.push_back(&p); // no thread to be had: done here after the first part
            }
        }
        run(ps[0], ps[0].held);
        for (Slice *p : unstarted)
            run(*p, p->held);
        for (std::future<void> &f : others)
            f.get();
        for (const Slice &p : ps) {
            p.held.replayTo(msgs);
            if (!p.ok)
                break;
        }
    }
    ParallelLinesOutcome outcome;
    for (const Slice &p : ps)
        if (!p.ok)
            return outcome;
    out.reserve(count);
    for (const Slice &p : ps) {
        out.append(p.lines);
        outcome.tally += p.tally;
    }
    outcome.ok = true;
    return outcome;
}
