// The main window's edit of one cell of the grid in place, and the fit of the grid's columns
// to their texts.
#include <QListView>

#include "app/main_window.h"
#include "core/line_check.h"
#include "core/line_rules.h"
#include "core/record_fields.h"
#include "document/line_list_model.h"
#include "grid/grid_cell_editor.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/texts.h"

namespace {

constexpr const char *kGridNotLoaded = "   グリッドが読み込まれていません。           ";

} // namespace

// ---- the cell edit -----------------------------------------------------------------------

void MainWindow::connectCellEdit()
{
    connect(m_grid, &GridView::cellCommitRequested, this, &MainWindow::commitCellEdit);
    connect(m_grid, &GridView::cellTextEdited, this, &MainWindow::showCellBytes);
    connect(m_grid, &GridView::cellEditCancelled, this, [this] {
        m_cellEdit.reset();
        setCaptionCount(m_listModel->rowCount());
    });
    m_grid->setFitLimit([this] { return m_pf.screen.available().width(); });
}

bool MainWindow::finishCellEdit()
{
    if (!m_cellEdit)
        return true;
    return m_grid->leaveCellEditor();
}

void MainWindow::editCell()
{
    if (m_cellEdit)
        return;
    // From the list, the grid is shown on the selected line first.
    if (!gridVisible()) {
        if (m_listModel->rowCount() == 0)
            return;
        switchView();
        if (!gridVisible())
            return;
    }
    // The grid must show the document as it stands: every line, as the fill saw it.
    const std::shared_ptr<const TextLines> &shown = m_gridModel->table().lines;
    if (!gridHoldsFile() || !shown || !shown->sameLinesAs(m_st.documentLines)
        || m_gridModel->gridRowCount() != static_cast<int>(m_st.documentLines.size()) + 1) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    const QModelIndex cell = m_grid->currentIndex();
    if (!cell.isValid()) {
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return;
    }
    CellEdit e;
    e.row = cell.row();
    e.itemNo = cell.column() + 1;
    e.line = std::string(m_st.documentLines[static_cast<std::size_t>(e.row)]);
    // A line the load would refuse is not edited in part: its items are not what they seem.
    if (!lineAccepted(e.line, e.row, m_pf.messages, m_doc.lineEnd()))
        return;
    const std::vector<std::string> items = lineItems(e.line);
    if (e.itemNo > static_cast<int>(items.size())) {
        m_pf.messages.show(MsgKind::Information,
                           "    " + std::to_string(e.row) + " 行目に " + std::to_string(e.itemNo)
                               + " 項目はありません。           ",
                           MsgButtons::Ok);
        return;
    }
    e.item = items[static_cast<std::size_t>(e.itemNo - 1)];
    m_cellEdit = e;
    m_grid->openCellEditor(cell, e.item, static_cast<int>(kMaxItemBytes));
    showCellBytes();
}

void MainWindow::showCellBytes()
{
    if (!m_cellEdit)
        return;
    const std::size_t typed = m_grid->cellEditor()->bytes().size();
    const std::size_t line = m_cellEdit->line.size() - m_cellEdit->item.size() + typed;
    const QString counts = QString::fromUtf8("項目 %1/%2 ﾊﾞｲﾄ, 行 %3/%4 ﾊﾞｲﾄ")
                               .arg(typed)
                               .arg(kMaxItemBytes)
                               .arg(line)
                               .arg(kMaxLineBytes);
    setWindowTitle(QString::fromUtf8(m_st.mainCaption) + QStringLiteral("    ") + captionFileName()
                   + QStringLiteral("    ") + counts);
    m_grid->cellEditor()->setToolTip(counts);
}

void MainWindow::endCellEdit()
{
    m_cellEdit.reset();
    m_grid->closeCellEditor();
    setCaptionCount(m_listModel->rowCount());
}

void MainWindow::commitCellEdit()
{
    if (!m_cellEdit)
        return;
    const CellEdit e = *m_cellEdit;
    // A command reached by the mouse may have changed the line under the field: the text was
    // typed for a line that is no longer there.
    if (static_cast<std::size_t>(e.row) >= m_st.documentLines.size()
        || m_st.documentLines[static_cast<std::size_t>(e.row)] != e.line) {
        endCellEdit();
        return;
    }
    std::string bytes = m_grid->cellEditor()->bytes();
    if (bytes == e.item) {
        endCellEdit();
        return;
    }
    // The record window's rules for a typed item, then the load's for the line it makes. A
    // refusal leaves the field open with what was typed.
    std::vector<std::string> fields = lineItems(e.line);
    bool written = fieldQuotesPaired(bytes, e.itemNo, m_pf.messages)
                   && fieldCommasSettled(bytes, e.itemNo, m_pf.messages);
    std::string line;
    if (written) {
        fields[static_cast<std::size_t>(e.itemNo - 1)] = bytes;
        line = withItemReplaced(e.line, e.itemNo, bytes);
        written = lineHoldsFields(line, fields, e.row, m_pf.messages)
                  && lineAccepted(line, e.row, m_pf.messages, m_doc.lineEnd());
    }
    if (!written) {
        m_grid->cellEditor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    writeCellLine(e.row, line);
    endCellEdit();
}

void MainWindow::writeCellLine(int row, const std::string &line)
{
    const EditHistory::Place place{row, true};
    TextLines after = m_doc.lines();
    after[static_cast<std::size_t>(row)] = line;
    m_lastCommandRow = row;
    // Without the memory for its undo step the line stays as it was, and the user is told.
    if (!applyToDocument(std::move(after), place, place))
        return;
    refreshUndoCommands();
    // One line changed: both views take the new snapshot, and only its row is drawn anew.
    // The other rows keep their bytes, their cells and what the views laid out for them.
    const auto snapshot = std::make_shared<const TextLines>(m_st.documentLines);
    m_listModel->setLines(snapshot);
    m_gridModel->replaceLine(row, snapshot);
    selectLine(row);
}

// ---- fitting the columns -------------------------------------------------------------------

void MainWindow::fitGridColumns()
{
    if (!gridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    const std::vector<int> before = m_grid->columnWidths();
    m_grid->fitAllColumns();
    // A fit again over the widths the last one gave keeps the way back to before the first.
    if (!m_widthsBeforeFit || !m_fittedWidths || *m_fittedWidths != before)
        m_widthsBeforeFit = before;
    m_fittedWidths = m_grid->columnWidths();
    refreshWidthBackCommand();
}

void MainWindow::restoreWidthsBeforeFit()
{
    // The widths go back in the grid only. The remembered widths stay as the settings file
    // holds them (ｸﾞﾘｯﾄﾞ幅記憶 and the program's end write them, from the grid as it is then),
    // and from here a refill sizes the columns as it would without the fit.
    if (!m_fittedWidths || !m_widthsBeforeFit || !gridHoldsFile()
        || static_cast<int>(m_widthsBeforeFit->size()) != m_gridModel->gridColumnCount()) {
        dropFittedWidths();
        return;
    }
    const std::vector<int> widths = *m_widthsBeforeFit;
    dropFittedWidths();
    for (std::size_t c = 0; c < widths.size(); ++c)
        m_grid->setGridColumnWidth(static_cast<int>(c), widths[c]);
}

void MainWindow::keepFittedWidths()
{
    if (!m_fittedWidths)
        return;
    // A grid of other columns (items reordered, another header) is fitted anew by the user.
    if (static_cast<int>(m_fittedWidths->size()) != m_gridModel->gridColumnCount()) {
        dropFittedWidths();
        return;
    }
    for (std::size_t c = 0; c < m_fittedWidths->size(); ++c)
        m_grid->setGridColumnWidth(static_cast<int>(c), (*m_fittedWidths)[c]);
}

void MainWindow::dropFittedWidths()
{
    m_fittedWidths.reset();
    m_widthsBeforeFit.reset();
    refreshWidthBackCommand();
}

void MainWindow::refreshWidthBackCommand()
{
    m_widthBackAction->setEnabled(m_fittedWidths && m_widthsBeforeFit);
}
