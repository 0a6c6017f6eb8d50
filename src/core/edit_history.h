#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/text_lines.h"

// The changes made to the document since it was loaded or created, for undo and redo.
//
// A step keeps only the lines a change touched: the run of lines between the unchanged
// start and the unchanged end of the document, as they were and as they became. Both are
// views of the blocks the document's lines live in, so a step that changed one line of ten
// thousand holds two views, and the lines it gives back are the very bytes that were there.
class EditHistory {
public:
    // Where the user stood: the selected line (-1 for none) and whether the grid was shown.
    struct Place {
        int row = -1;
        bool grid = false;
        friend bool operator==(const Place &, const Place &) = default;
    };

    // No steps; the document as it stands is the one in its file (a load, a new file).
    void reset();

    // The change that turned before into after, the document now being after; at and then
    // are where the user stood before it and after it. Steps undone before are gone. False,
    // and nothing recorded, when both hold the same lines.
    // lossNote names what the change brought in without all its bytes (a merged file that
    // held bytes the reading rules drop), empty when it brought none.
    bool record(const TextLines &before, Place at, const TextLines &after, Place then,
                const std::string &lossNote = {});

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // doc, the document as the last step left it, goes one step back (or forward again).
    // Returns where the user stood with the lines it now holds.
    Place undo(TextLines &doc);
    Place redo(TextLines &doc);

    // The document as it stands is now the one in its file.
    // What the steps in effect brought in without all its bytes is in the file now as the
    // document has it: their loss notes are cleared.
    void markSaved();
    // The document holds what was last saved (or loaded): undo or redo led back to it.
    bool atSavedPoint() const { return m_saved == static_cast<std::ptrdiff_t>(m_done); }

    std::size_t stepCount() const { return m_steps.size(); }

    // The loss note of the latest step in effect that has one, given since the last save:
    // empty when the document holds nothing brought in without all its bytes.
    const std::string &lossNote() const;

private:
    struct Step {
        std::size_t from = 0; // first line that differs
        TextLines removed;    // the lines from there as they were
        TextLines inserted;   // and as they became
        Place at;
        Place then;
        std::string lossNote;
    };
    std::vector<Step> m_steps;
    std::size_t m_done = 0; // steps in effect; those behind them can be redone
    // Steps in effect when the document was last saved; -1 once that state is gone for good.
    std::ptrdiff_t m_saved = 0;
};
