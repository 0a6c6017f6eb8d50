#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/window_set.h"
#include "navigation/find_dialog.h"
#include "navigation/find_list_window.h"
#include "navigation/jump_dialog.h"
#include "navigation/replace_dialog.h"
#include "records/new_file_window.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "restructure/sort_window.h"
#include "settings/grid_settings_dialog.h"
#include "settings/history_settings_dialog.h"
#include "settings/options_dialog.h"
#include "settings/window_position_dialog.h"
#include "ui/modal_window.h"

// Every window the main window opens, built on its state, and the set that hands them over:
// main() builds them so, and so do the tests and benchmarks that drive the whole program.
// WindowSet is the one list of the windows; this owns what it points to (and the zoom window
// that the record window opens). No window is built here: each is built by its slot when its
// command first opens it (the start shows the main window alone, and a window never opened
// costs nothing), and the windows go in the reverse order of their building.
// mergePf is the merge window's platform: in the program it has an open dialog of its own, so
// that it starts where the last merge left off and the main window's dialog keeps its file.
//
// A new window is one more line below: its slot in WindowSet, built by lazyWindow<Window>(the
// arguments of its constructor), which are kept by reference until the window is built.
class ProgramWindows {
public:
    ProgramWindows(DocumentState &st, Platform &pf) : ProgramWindows(st, pf, pf) {}
    ProgramWindows(DocumentState &st, Platform &pf, Platform &mergePf)
    {
        // The zoom window is built with the record window that opens it, before it.
        m_set.record = LazyWindow<RecordWindow>(
            [this, &st, &pf] { return own<RecordWindow>(st, pf, *own<ZoomWindow>(st, pf)); });
        m_set.newFile = lazyWindow<NewFileWindow>(st, pf);
        m_set.lineOrder = lazyWindow<LineOrderWindow>(st, pf);
        m_set.itemSettings = lazyWindow<ItemSettingsWindow>(st, pf);
        m_set.merge = lazyWindow<MergeWindow>(st, mergePf);
        m_set.quotes = lazyWindow<QuoteWindow>(st, pf);
        m_set.sort = lazyWindow<SortWindow>(st, pf);
        m_set.find = lazyWindow<FindDialog>(st, pf);
        m_set.findList = lazyWindow<FindListWindow>(st, pf);
        m_set.jump = lazyWindow<JumpDialog>(st, pf);
        m_set.replace = lazyWindow<ReplaceDialog>(st, pf);
        m_set.positions = lazyWindow<WindowPositionDialog>(st, pf);
        m_set.history = lazyWindow<HistorySettingsDialog>(st, pf);
        m_set.gridSettings = lazyWindow<GridSettingsDialog>(st, pf);
        m_set.options = lazyWindow<OptionsDialog>(st, pf);
    }
    ~ProgramWindows()
    {
        // The last built goes first: the record window goes before the zoom window it holds.
        while (!m_owned.empty())
            m_owned.pop_back();
    }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    const WindowSet &set() const { return m_set; }

private:
    // The slot of a window built from args on its first use and owned here.
    template <class Window, class... Args>
    LazyWindow<Window> lazyWindow(Args &...args)
    {
        return LazyWindow<Window>([this, &args...] { return own<Window>(args...); });
    }
    template <class Window, class... Args>
    Window *own(Args &&...args)
    {
        auto window = std::make_unique<Window>(std::forward<Args>(args)...);
        Window *w = window.get();
        m_owned.push_back(std::move(window));
        return w;
    }

    WindowSet m_set;
    std::vector<std::unique_ptr<ModalWindow>> m_owned;
};
