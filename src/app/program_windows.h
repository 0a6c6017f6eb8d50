#pragma once

#include "app/window_set.h"
#include "navigation/find_dialog.h"
#include "navigation/jump_dialog.h"
#include "records/new_file_window.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "settings/grid_settings_dialog.h"
#include "settings/history_settings_dialog.h"
#include "settings/options_dialog.h"
#include "settings/window_position_dialog.h"

// Every window the main window opens, built on its state, and the set that hands them over:
// main() builds them so, and so do the tests and benchmarks that drive the whole program.
// mergePf is the merge window's platform: in the program it has an open dialog of its own, so
// that it starts where the last merge left off and the main window's dialog keeps its file.
struct ProgramWindows {
    ProgramWindows(DocumentState &st, Platform &pf) : ProgramWindows(st, pf, pf) {}
    ProgramWindows(DocumentState &st, Platform &pf, Platform &mergePf)
        : zoom(st, pf), record(st, pf, zoom), newFile(st, pf), lineOrder(st, pf),
          itemSettings(st, pf), merge(st, mergePf), quotes(st, pf), find(st, pf), jump(st, pf),
          positions(st, pf), history(st, pf), gridSettings(st, pf), options(st, pf)
    {
    }

    WindowSet set()
    {
        WindowSet ws;
        ws.record = &record;
        ws.newFile = &newFile;
        ws.lineOrder = &lineOrder;
        ws.itemSettings = &itemSettings;
        ws.merge = &merge;
        ws.quotes = &quotes;
        ws.find = &find;
        ws.jump = &jump;
        ws.positions = &positions;
        ws.history = &history;
        ws.gridSettings = &gridSettings;
        ws.options = &options;
        return ws;
    }

    ZoomWindow zoom;
    RecordWindow record;
    NewFileWindow newFile;
    LineOrderWindow lineOrder;
    ItemSettingsWindow itemSettings;
    MergeWindow merge;
    QuoteWindow quotes;
    FindDialog find;
    JumpDialog jump;
    WindowPositionDialog positions;
    HistorySettingsDialog history;
    GridSettingsDialog gridSettings;
    OptionsDialog options;
};
