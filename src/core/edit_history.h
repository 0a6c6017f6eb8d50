#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text_lines.h"

// The changes made to the document since it was loaded or created, for undo and redo.
//
// A step keeps only the lines a change touched: the run of lines between the unchanged
// start and the unchanged end of the document, as they were and as they became. Both are
// views of the blocks the document's lines live in, so a step that changed one line of ten
// thousand holds two views, and the lines it gives back are the very bytes that were there.
//
// The history stays within a budget: at most kMaxSteps steps and kMaxBytes of memory the
// document itself does not hold (the blocks of line bytes, and the steps' index of their
// lines); the oldest steps go first. A line of a step that holds
// the same bytes as a line the history already keeps (the same line one step earlier, or the
// line it replaced) points at those bytes, so that conversions back and forth hold each
// version of the lines once.
class EditHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;
    static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;

    // Where the user stood: the selected line (-1 for none) and whether the grid was shown.
    struct Place {
        int row = -1;
        bool grid = false;
        friend bool operator==(const Place &, const Place &) = default;
    };

    EditHistory() = default;
    // A history with other limits than the program's (for the tests).
    EditHistory(std::size_t maxSteps, std::size_t maxBytes)
        : m_maxSteps(maxSteps < 1 ? 1 : maxSteps), m_maxBytes(maxBytes)
    {
    }

    // A change as the history makes it (a step recorded, undone or redone), for whoever keeps
    // its own record of the document's changes (the crash journal): lines [from, from + count)
    // of the document were replaced by put; at and then are where the user stood before and
    // after.
    struct Change {
        enum class Kind { Recorded, Undone, Redone };
        Kind kind;
        std::size_t from;
        std::size_t count;
        const TextLines &put;
        Place at;
        Place then;
    };
    using Listener = std::function<void(const Change &)>;
    // Called after each change is made; reset() calls nothing.
    void setListener(Listener listener) { m_listener = std::move(listener); }

    // No steps; the document as it stands is the one in its file (a load, a new file).
    void reset();

    // The change that turned before into after, the document now being after; at and then
    // are where the user stood before it and after it. Steps undone before are gone. False,
    // and nothing recorded, when both hold the same lines. Throws std::bad_alloc when the
    // memory for the step cannot be had, and is then as it was.
    // lossNote names what the change brought in without all its bytes (a merged file that
    // held bytes the reading rules drop), empty when it brought none.
    bool record(const TextLines &before, Place at, const TextLines &after, Place then,
                const std::string &lossNote = {});

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // doc, the document as the last step left it, goes one step back (or forward again).
    // Returns where the user stood with the lines it now holds. On std::bad_alloc doc and
    // the history are as they were.
    Place undo(TextLines &doc);
    Place redo(TextLines &doc);

    // The document as it stands is now the one in its file.
    // What the steps in effect brought in without all its bytes is in the file now as the
    // document has it: their loss notes are cleared.
    void markSaved();
    // The document holds, byte for byte, what was last saved (or loaded): undo or redo led
    // back to it, or later changes gave back the very lines the saved ones were. Lines that
    // no step touched are the same views and are compared without reading a byte.
    bool atSavedPoint() const { return m_matchesSaved; }

    std::size_t stepCount() const { return m_steps.size(); }

    // The loss note of the latest step in effect that has one, given since the last save:
    // empty when the document holds nothing brought in without all its bytes.
    const std::string &lossNote() const;
    // Bytes the history keeps that the document (as of the last record) does not: blocks of
    // line bytes and the index of the lines of each run.
    std::size_t heldBytes() const { return m_heldBytes; }

private:
    struct Step {
        std::size_t from = 0; // first line that differs
        // The lines from there as they were and as they became. A run that is view for view
        // a run of the step before (conversions back and forth) is that very run, shared.
        std::shared_ptr<const TextLines> removed;
        std::shared_ptr<const TextLines> inserted;
        Place at;
        Place then;
        std::string lossNote;
    };
    // doc, the saved document, is about to change: its lines are kept (views, sharing the
    // bytes) to compare later documents with.
    void leaveSaved(const TextLines &doc);
    std::size_t measureHeld(const TextLines &doc) const;
    void keepWithinBudget(const TextLines &doc);
    bool sameAsSaved(const TextLines &doc) const;
    void settle(const TextLines &doc);
    void tell(Change::Kind kind, std::size_t from, std::size_t count, const TextLines &put,
              Place at, Place then) const
    {
        if (m_listener)
            m_listener(Change{kind, from, count, put, at, then});
    }

    std::vector<Step> m_steps;
    Listener m_listener;
    std::size_t m_done = 0; // steps in effect; those behind them can be redone
    // Steps in effect when the document was last saved; -1 once that state is gone from
    // the steps (undone and replaced, or dropped as the oldest).
    std::ptrdiff_t m_saved = 0;
    // The saved document's lines, kept once it changed; without them (no memory) only the
    // steps tell the saved point.
    std::optional<TextLines> m_savedLines;
    bool m_matchesSaved = true;
    std::size_t m_heldBytes = 0;
    std::size_t m_maxSteps = kMaxSteps;
    std::size_t m_maxBytes = kMaxBytes;
};
