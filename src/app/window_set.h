#pragma once

#include "ui/window_slot.h"

class FindDialog;
class FindListWindow;
class GridSettingsDialog;
class HistorySettingsDialog;
class ItemSettingsWindow;
class JumpDialog;
class LineOrderWindow;
class MergeWindow;
class NewFileWindow;
class OptionsDialog;
class QuoteWindow;
class RecordWindow;
class ReplaceDialog;
class SortWindow;
class WindowPositionDialog;

// The windows the main window opens, handed to it as one set: the one list of them. Each
// entry is a WindowSlot, so a window is built when its command first opens it, never at the
// start. ProgramWindows fills every entry with a window it builds on first use and owns
// (main() and the whole-program tests and benchmarks); a test of one window hands over only
// that one, already built. A window left out is not there: its command does nothing beyond
// the window's placement.
struct WindowSet {
    WindowSlot<RecordWindow> record;
    WindowSlot<NewFileWindow> newFile;
    WindowSlot<LineOrderWindow> lineOrder;
    WindowSlot<ItemSettingsWindow> itemSettings;
    WindowSlot<MergeWindow> merge;
    WindowSlot<QuoteWindow> quotes;
    WindowSlot<SortWindow> sort;
    WindowSlot<FindDialog> find;
    WindowSlot<FindListWindow> findList;
    WindowSlot<JumpDialog> jump;
    WindowSlot<ReplaceDialog> replace;
    WindowSlot<WindowPositionDialog> positions;
    WindowSlot<HistorySettingsDialog> history;
    WindowSlot<GridSettingsDialog> gridSettings;
    WindowSlot<OptionsDialog> options;
};
