#pragma once

#include "ui/lazy_window.h"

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
// entry is a LazyWindow, so a window is built when its command first opens it, never at the
// start. ProgramWindows fills every entry with a window it builds on first use and owns
// (main() and the whole-program tests and benchmarks); a test of one window hands over only
// that one, already built. A window left out is not there: its command does nothing beyond
// the window's placement.
struct WindowSet {
    LazyWindow<RecordWindow> record;
    LazyWindow<NewFileWindow> newFile;
    LazyWindow<LineOrderWindow> lineOrder;
    LazyWindow<ItemSettingsWindow> itemSettings;
    LazyWindow<MergeWindow> merge;
    LazyWindow<QuoteWindow> quotes;
    LazyWindow<SortWindow> sort;
    LazyWindow<FindDialog> find;
    LazyWindow<FindListWindow> findList;
    LazyWindow<JumpDialog> jump;
    LazyWindow<ReplaceDialog> replace;
    LazyWindow<WindowPositionDialog> positions;
    LazyWindow<HistorySettingsDialog> history;
    LazyWindow<GridSettingsDialog> gridSettings;
    LazyWindow<OptionsDialog> options;
};
