// The shared state as a test of a window's save keeps it after taking the window's result the
// way the main window does, with whether that result changed the document and the line it
// left current.
#pragma once

#include "core/document_state.h"

struct TakenState : DocumentState {
    bool changed = false;
    // The line the commands act on: the window opens on it and its result sets it.
    int row = 0;
};
