// The main window's search and settings menus: find, find again, jump, the file history
// dialog and the three settings dialogs. The dialogs themselves are attached from outside
// and known here only as MenuDialog.
#include <QAction>
#include <QDialog>
#include <QListView>

#include "app/main_window.h"
#include "ui/working_window.h"
#include "core/find.h"
#include "core/history.h"
#include "core/whole_number.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/placement.h"

namespace {

constexpr const char *kNotFound = "    検索文字はありませんでした。           ";

enum FormNumber : int {
    kFormJump = 4,
    kFormFind = 5,
    kFormPositions = 11,
    kFormHistory = 12,
    kFormGrid = 13,
    kFormOptions = 14,
};

} // namespace

void MainWindow::connectDialogCommands()
{
    connect(MenuFind, &QAction::triggered, this, &MainWindow::MenuFindClick);
    connect(MenuReFind, &QAction::triggered, this, &MainWindow::MenuReFindClick);
    connect(MenuJump, &QAction::triggered, this, &MainWindow::MenuJumpClick);
    connect(MenuFormPos, &QAction::triggered, this, &MainWindow::MenuFormPosClick);
    connect(MenuFileOpenMem, &QAction::triggered, this, &MainWindow::MenuFileOpenMemClick);
    connect(MenuGridSet, &QAction::triggered, this, &MainWindow::MenuGridSetClick);
    connect(MenuOptionSet, &QAction::triggered, this, &MainWindow::MenuOptionSetClick);
}

MenuDialog *MainWindow::centredDialog(int formNumber)
{
    auto it = m_dialogs.find(formNumber);
    if (it == m_dialogs.end())
        return nullptr;
    centreWindow(it->second->dialog(), m_pf.screen);
    return it->second;
}

void MainWindow::gridFollows()
{
    if (GridHoldsFile())
        StringGrid1->setCurrentGridRow(selectedLine() + 1);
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

void MainWindow::MenuFindClick()
{
    m_st.FindText = m_st.FindHistory[1];
    MenuDialog *d = centredDialog(kFormFind);
    if (!d)
        return;
    // Closed by its close box, the dialog leaves FindText as set above: the most recent
    // text is searched again.
    d->FormDisp();
    if (m_st.FindText.empty())
        return;
    // With no line selected the search begins at the first line.
    searchFrom(std::max(0, selectedLine()));
    MenuReFind->setEnabled(true);
}

void MainWindow::MenuReFindClick()
{
    searchFrom(selectedLine() + 1);
}

void MainWindow::MenuJumpClick()
{
    m_st.JumpText = m_st.JumpHistory[1];
    MenuDialog *d = centredDialog(kFormJump);
    if (!d)
        return;
    d->FormDisp();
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

void MainWindow::MenuFormPosClick()
{
    if (MenuDialog *d = centredDialog(kFormPositions))
        d->FormDisp();
}

void MainWindow::MenuFileOpenMemClick()
{
    MenuDialog *d = centredDialog(kFormHistory);
    if (!d)
        return;
    d->FormDisp();
    // However the dialog closed.
    trimHistory(m_st);
    HistoryMenuRefresh();
}

void MainWindow::MenuGridSetClick()
{
    MenuDialog *d = centredDialog(kFormGrid);
    if (d && d->FormDisp())
        applyGridSettings();
}

void MainWindow::applyGridSettings()
{
    if (m_st.GridDisp) {
        if (gridVisible())
            StringGridDisp();
    } else {
        StringGrid1->setAllColumnWidths(m_st.GridColWidth);
        // The grid keeps its size but no cell of the document: every cell is emptied, the
        // last item column too, so nothing stale stays on screen.
        if (m_listModel->rowCount() >= 1)
            m_gridModel->setTable(GridTable{}, m_gridModel->gridColumnCount(),
                                  m_gridModel->gridRowCount());
    }
    if (!m_st.GridResum)
        StringGrid1->setAllColumnWidths(m_st.GridColWidth);
}

void MainWindow::MenuOptionSetClick()
{
    if (MenuDialog *d = centredDialog(kFormOptions))
        d->FormDisp();
}
