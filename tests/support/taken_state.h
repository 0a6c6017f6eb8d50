// The shared state as a test of a window's save keeps it after taking the window's result the
// way the main window does, with whether that result changed the document and the line it
// left current.
#pragma once

#include "core/document.h"
#include "core/document_state.h"
#include "core/line_order.h"

struct TakenState : DocumentState {
    bool changed = false;
    // The line the commands act on: the window opens on it and its result sets it.
    int row = 0;

    // The result taken as the main window takes it: the line, whether the document changed,
    // the lines.
    void take(const DocumentEdit &edit)
    {
        row = edit.row;
        changed = edit.lines.has_value();
        if (edit.lines)
            documentLines = *edit.lines;
    }
};

// The line order window's save on line st.row, its result taken into st.
inline bool lineOrderSaveInto(const TextLines &work, int s, TakenState &st, Messages &msgs)
{
    DocumentEdit edit;
    edit.row = st.row;
    const bool saved = lineOrderSave(work, s, st.lineEnds, edit, msgs);
    st.take(edit);
    return saved;
}
