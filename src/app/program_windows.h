#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/window_set.h"
#include "navigation/find_dialog.h"
#include "navigation/find_list_window.h"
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
#include "ui/modal_window.h"

// Every window the main window opens, built on its state, and the set that hands them over:
// main() builds them so, and so do the tests and benchmarks that drive the whole program.
// WindowSet is the one list of the windows; this owns what it points to (and the zoom window
// that the record window opens), built in the order below and destroyed in the reverse one.
// mergePf is the merge window's platform: in the program it has an open dialog of its own, so
// that it starts where the last merge left off and the main window's dialog keeps its file.
class ProgramWindows {
public:
    ProgramWindows(DocumentState &st, Platform &pf) : ProgramWindows(st, pf, pf) {}
    ProgramWindows(DocumentState &st, Platform &pf, Platform &mergePf)
    {
        ZoomWindow *zoom = own<ZoomWindow>(st, pf);
        m_set.record = own<RecordWindow>(st, pf, *zoom);
        m_set.newFile = own<NewFileWindow>(st, pf);
        m_set.lineOrder = own<LineOrderWindow>(st, pf);
        m_set.itemSettings = own<ItemSettingsWindow>(st, pf);
        m_set.merge = own<MergeWindow>(st, mergePf);
        m_set.quotes = own<QuoteWindow>(st, pf);
        m_set.find = own<FindDialog>(st, pf);
        m_set.findList = own<FindListWindow>(st, pf);
        m_set.jump = own<JumpDialog>(st, pf);
        m_set.positions = own<WindowPositionDialog>(st, pf);
        m_set.history = own<HistorySettingsDialog>(st, pf);
        m_set.gridSettings = own<GridSettingsDialog>(st, pf);
        m_set.options = own<OptionsDialog>(st, pf);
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
