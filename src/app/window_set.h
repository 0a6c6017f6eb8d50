#pragma once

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
class WindowPositionDialog;

// The windows the main window opens, built once and handed to it: the one list of them.
// ProgramWindows fills every entry with a window it owns (main() and the whole-program tests
// and benchmarks); a test of one window fills only that one. A window left out is not there:
// its command does nothing beyond the window's placement.
struct WindowSet {
    RecordWindow *record = nullptr;
    NewFileWindow *newFile = nullptr;
    LineOrderWindow *lineOrder = nullptr;
    ItemSettingsWindow *itemSettings = nullptr;
    MergeWindow *merge = nullptr;
    QuoteWindow *quotes = nullptr;
    FindDialog *find = nullptr;
    FindListWindow *findList = nullptr;
    JumpDialog *jump = nullptr;
    WindowPositionDialog *positions = nullptr;
    HistorySettingsDialog *history = nullptr;
    GridSettingsDialog *gridSettings = nullptr;
    OptionsDialog *options = nullptr;
};
