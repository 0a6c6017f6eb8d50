// The main window's search and settings menus: find, find again, jump, the file history
// dialog and the three settings dialogs. Each dialog is centred by its own place() and fills
// itself from the shared state in run(); its results are in the shared state.
#include <QAction>
#include <QListView>

#include "app/main_window.h"
#include "core/find.h"
#include "core/history.h"
#include "core/whole_number.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "navigation/find_dialog.h"
#include "navigation/jump_dialog.h"
#include "settings/grid_settings_dialog.h"
#include "settings/history_settings_dialog.h"
#include "settings/options_dialog.h"
#include "settings/window_position_dialog.h"
#include "ui/texts.h"

void MainWindow::connectDialogCommands()
{
    connect(m_findAction, &QAction::triggered, this, &MainWindow::find);
    connect(m_findAgainAction, &QAction::triggered, this, &MainWindow::findAgain);
    connect(m_jumpAction, &QAction::triggered, this, &MainWindow::jump);
    connect(m_positionsAction, &QAction::triggered, this, &MainWindow::editWindowPositions);
    connect(m_historySettingsAction, &QAction::triggered, this, &MainWindow::editHistorySettings);
    connect(m_gridSettingsAction, &QAction::triggered, this, &MainWindow::editGridSettings);
    connect(m_optionsAction, &QAction::triggered, this, &MainWindow::editOptions);
}

void MainWindow::gridFollows()
{
    if (gridHoldsFile())
        m_grid->setCurrentGridRow(selectedLine() + 1);
}

void MainWindow::searchFrom(int from)
{
    const int hit = findLine(m_st.FileLines, from, m_st.FindText);
    if (hit >= 0) {
        selectLine(hit);
        gridFollows();
    } else {
        m_pf.messages.show(MsgKind::Information, kNotFound, MsgButtons::Ok);
    }
    pushRecent(m_st.FindHistory, m_st.FindText);
}

void MainWindow::find()
{
    m_st.FindText = m_st.FindHistory[1];
    FindDialog *d = m_windows.find;
    if (!d)
        return;
    d->place();
    // Closed by its close box, the dialog leaves FindText as set above: the most recent
    // text is searched again.
    d->run();
    if (m_st.FindText.empty())
        return;
    // With no line selected the search begins at the first line.
    searchFrom(std::max(0, selectedLine()));
    m_findAgainAction->setEnabled(true);
}

void MainWindow::findAgain()
{
    searchFrom(selectedLine() + 1);
}

void MainWindow::jump()
{
    m_st.JumpText = m_st.JumpHistory[1];
    JumpDialog *d = m_windows.jump;
    if (!d)
        return;
    d->place();
    d->run();
    if (m_st.JumpText.empty())
        return;
    const std::optional<std::int32_t> n = parseWholeNumber(m_st.JumpText);
    if (!n)
        return;
    const std::optional<int> line = jumpLine(*n, m_listModel->rowCount());
    if (!line)
        return;
    selectLine(*line);
    gridFollows();
    pushRecent(m_st.JumpHistory, d->entryText());
}

void MainWindow::editWindowPositions()
{
    if (WindowPositionDialog *d = m_windows.positions) {
        d->place();
        d->run();
    }
}

void MainWindow::editHistorySettings()
{
    HistorySettingsDialog *d = m_windows.history;
    if (!d)
        return;
    d->place();
    d->run();
    // However the dialog closed.
    trimHistory(m_st);
    refreshHistoryMenu();
}

void MainWindow::editGridSettings()
{
    GridSettingsDialog *d = m_windows.gridSettings;
    if (!d)
        return;
    d->place();
    if (d->run())
        applyGridSettings();
}

void MainWindow::applyGridSettings()
{
    if (m_st.GridDisp) {
        if (gridVisible())
            refillGrid();
    } else {
        m_grid->setAllColumnWidths(m_st.GridColWidth);
        // The grid keeps its size but no cell of the document: every cell is emptied, the
        // last item column too, so nothing stale stays on screen.
        if (m_listModel->rowCount() >= 1)
            m_gridModel->setTable(GridTable{}, m_gridModel->gridColumnCount(),
                                  m_gridModel->gridRowCount());
    }
    if (!m_st.GridResum)
        m_grid->setAllColumnWidths(m_st.GridColWidth);
}

void MainWindow::editOptions()
{
    if (OptionsDialog *d = m_windows.options) {
        d->place();
        d->run();
    }
}
