#pragma once

class FindDialog;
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
    SortWindow *sort = nullptr;
    FindDialog *find = nullptr;
    JumpDialog *jump = nullptr;
    ReplaceDialog *replace = nullptr;
    WindowPositionDialog *positions = nullptr;
    HistorySettingsDialog *history = nullptr;
    GridSettingsDialog *gridSettings = nullptr;
    OptionsDialog *options = nullptr;
};
