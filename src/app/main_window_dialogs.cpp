// The main window's search and settings menus: find, find again, jump, the file history
// dialog and the three settings dialogs. Each dialog is centred by its own place() and fills
// itself from the shared state in run(); its results are in the shared state.
#include <QAction>
#include <QItemSelectionModel>
#include <QListView>

#include "app/main_window.h"
#include "core/find.h"
#include "core/history.h"
#include "core/whole_number.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "navigation/find_dialog.h"
#include "navigation/find_list_window.h"
#include "navigation/jump_dialog.h"
#include "platform/codec.h"
#include "settings/grid_settings_dialog.h"
#include "settings/history_settings_dialog.h"
#include "settings/options_dialog.h"
#include "settings/window_position_dialog.h"
#include "ui/line_list_view.h"
#include "ui/texts.h"

void MainWindow::connectCurrentRows()
{
    // The grid's cursor is where the user stands while the grid is shown: the line of its
    // row becomes the list's selected line, so that a find starts there and the list shows it
    // on the way back. The found text stays marked only while its line is current.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || !gridVisible() || !gridHoldsFile())
                    return;
                if (current.row() != selectedLine())
                    selectRow(*m_list, current.row(), RowSight::Keep);
                if (current.row() != m_listModel->foundRow())
                    markFound(-1);
            });
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid() || current.row() != m_listModel->foundRow())
                    markFound(-1);
            });
}

void MainWindow::gridFollows(int column, bool centred)
{
    if (!gridHoldsFile())
        return;
    if (centred)
        m_grid->showGridCell(column, selectedLine() + 1);
    else
        m_grid->setCurrentGridRow(selectedLine() + 1);
}

void MainWindow::showFoundLine(int index)
{
    selectRow(*m_list, index, RowSight::Centre);
    // The grid's cursor goes to the cell that holds the found text, if any.
    gridFollows(markFound(index), true);
}

int MainWindow::gridColumnOf(int line, std::size_t byte) const
{
    const std::shared_ptr<const TextLines> &shown = m_gridModel->lines();
    const int row = line + 1;
    if (!gridHoldsFile() || !shown || line < 0 || static_cast<std::size_t>(line) >= shown->size()
        || row >= m_gridModel->gridRowCount())
        return 0;
    const std::string_view text = shown->line(static_cast<std::size_t>(line));
    const int columns = m_gridModel->gridColumnCount();
    for (int col = 1; col < columns; ++col) {
        const std::string_view item = m_gridModel->item(row, col);
        if (item.data() < text.data() || item.data() > text.data() + text.size())
            break; // an item the table does not hold for this line
        const auto begin = static_cast<std::size_t>(item.data() - text.data());
        // The separator after an item belongs to the item before it.
        if (byte <= begin + item.size() && (col == columns - 1 || byte < begin + item.size() + 1))
            return col;
    }
    return 0;
}

int MainWindow::markFound(int line)
{
    if (line < 0 || static_cast<std::size_t>(line) >= m_st.documentLines.size()
        || m_st.findText.empty()) {
        if (m_listModel->foundRow() >= 0)
            m_listModel->setFound(-1, {});
        m_gridModel->setFound(0, 0, {});
        return 0;
    }
    const std::string_view text = m_st.documentLines[static_cast<std::size_t>(line)];
    const std::optional<LineMatch> m = matchInLine(text, m_st.findText,
                                                   FindRule{m_st.findFoldsWidth});
    if (!m)
        return markFound(-1);
    // Characters of the shown text: a whole-character match begins and ends between
    // characters, so the decoded text before it is as long as its part of the row.
    const auto chars = [](std::string_view bytes) {
        return static_cast<int>(cp932::decode(bytes).size());
    };
    m_listModel->setFound(
        line, {chars(text.substr(0, m->begin)), chars(text.substr(m->begin, m->length))});
    const int col = gridColumnOf(line, m->begin);
    if (col <= 0) {
        m_gridModel->setFound(0, 0, {});
        return 0;
    }
    const std::string_view item = m_gridModel->item(line + 1, col);
    const std::size_t at = m->begin - static_cast<std::size_t>(item.data() - text.data());
    const std::size_t length = std::min(m->length, item.size() - std::min(at, item.size()));
    m_gridModel->setFound(line + 1, col,
                          {chars(item.substr(0, at)), chars(item.substr(at, length))});
    return col;
}

void MainWindow::searchFrom(int from, Direction direction)
{
    const FindRule rule{m_st.findFoldsWidth};
    const int hit = direction == Direction::Down
                        ? findLine(m_st.documentLines, from, m_st.findText, rule)
                        : findLineBackward(m_st.documentLines, from, m_st.findText, rule);
    if (hit >= 0) {
        showFoundLine(hit);
    } else {
        m_pf.messages.show(MsgKind::Information, kNotFound, MsgButtons::Ok);
    }
    pushRecent(m_st.findHistory, m_st.findText);
}

bool MainWindow::askFindText(bool forList)
{
    m_st.findText = m_st.findHistory[1];
    FindDialog *d = m_windows.find;
    if (!d)
        return false;
    d->setForList(forList);
    d->place();
    // Closed by its close box, the dialog leaves findText as set above: the most recent
    // text is searched again.
    d->run();
    return !m_st.findText.empty();
}

void MainWindow::find()
{
    if (!askFindText())
        return;
    // With no line selected the search begins at the first line.
    searchFrom(std::max(0, selectedLine()));
    m_findAgainAction->setEnabled(true);
}

void MainWindow::findAgain()
{
    searchFrom(selectedLine() + 1);
}

void MainWindow::findPrevious()
{
    // With no line selected there is no line above: nothing is found.
    const int current = selectedLine();
    searchFrom(current < 0 ? -1 : current - 1, Direction::Up);
}

QRect MainWindow::selectedRowOnScreen() const
{
    const bool grid = gridVisible();
    const QAbstractItemView *view = grid ? static_cast<const QAbstractItemView *>(m_grid)
                                         : static_cast<const QAbstractItemView *>(m_list);
    const int line = selectedLine();
    const QModelIndex index = grid ? m_grid->currentIndex()
                                   : (line < 0 ? QModelIndex() : m_listModel->index(line, 0));
    if (!index.isValid())
        return {};
    const QWidget *port = view->viewport();
    // The whole row of the line, as far as the view shows it.
    QRect row = view->visualRect(index);
    row = QRect(0, row.top(), port->width(), row.height()) & port->rect();
    if (row.isEmpty())
        return {};
    return QRect(port->mapToGlobal(row.topLeft()), row.size());
}

void MainWindow::findList()
{
    if (!askFindText(true))
        return;
    // The text is the last find's, for find again and find previous as well.
    pushRecent(m_st.findHistory, m_st.findText);
    m_findAgainAction->setEnabled(true);
    FindListWindow *list = m_windows.findList;
    if (!list)
        return;
    list->place();
    list->setChooseListener([this](int line) { showFoundLine(line); });
    list->setSelectedRowSource([this] { return selectedRowOnScreen(); });
    if (!list->run(m_doc))
        m_pf.messages.show(MsgKind::Information, kNotFound, MsgButtons::Ok);
}

void MainWindow::jump()
{
    m_st.jumpText = m_st.jumpHistory[1];
    JumpDialog *d = m_windows.jump;
    if (!d)
        return;
    d->place();
    d->run();
    if (m_st.jumpText.empty())
        return;
    const std::optional<std::int32_t> n = parseWholeNumber(m_st.jumpText);
    if (!n)
        return;
    const std::optional<int> line = jumpLine(*n, m_listModel->rowCount());
    if (!line)
        return;
    // A jump finds no text: nothing is marked.
    markFound(-1);
    selectRow(*m_list, *line, RowSight::Centre);
    gridFollows(0, true);
    pushRecent(m_st.jumpHistory, d->entryText());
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
    // Widths of the new settings, not the ones fitted before.
    dropFittedWidths();
    if (m_st.gridFillsWhenShown) {
        if (gridVisible())
            refillGrid();
    } else {
        m_grid->setAllColumnWidths(m_st.gridColumnWidth);
        // The grid keeps its size but no cell of the document: every cell is emptied, the
        // last item column too, so nothing stale stays on screen.
        if (m_listModel->rowCount() >= 1)
            m_gridModel->setTable(GridTable{}, m_gridModel->gridRowCount(),
                                  m_gridModel->gridColumnCount());
    }
    if (!m_st.gridResumesWidths)
        m_grid->setAllColumnWidths(m_st.gridColumnWidth);
}

void MainWindow::editOptions()
{
    if (OptionsDialog *d = m_windows.options) {
        d->place();
        d->run();
    }
}
