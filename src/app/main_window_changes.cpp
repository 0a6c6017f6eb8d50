// The main window's changes to the document: the record, line order, item settings, new
// file, merge, quote and sort windows, the replacement, the history of their changes, undo
// and redo.
#include <new>
#include <utility>

#include <QListView>

#include "app/main_window.h"
#include "core/find.h"
#include "core/replace_text.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "navigation/replace_dialog.h"
#include "records/new_file_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "restructure/sort_window.h"
#include "ui/line_list_view.h"
#include "ui/texts.h"

// ---- the windows on the document ------------------------------------------------------

EditHistory::Place MainWindow::currentPlace() const
{
    // The commands act on the grid's row while the grid is shown.
    const bool grid = gridVisible();
    return {grid ? m_grid->currentGridRow() - 1 : selectedLine(), grid};
}

bool MainWindow::applyToDocument(TextLines after, EditHistory::Place at, EditHistory::Place then,
                                 const std::string &lossNote, bool mark)
{
    if (m_doc.apply(std::move(after), at, then, lossNote, mark))
        return true;
    m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
    return false;
}

void MainWindow::applyWindowResult(WindowResult result, EditHistory::Place at)
{
    const bool changed = result.lines.has_value();
    m_lastCommandChanged = changed;
    int row = result.row;
    if (changed) {
        // Refused for want of memory, the document and its line are those of the opening.
        if (!applyToDocument(std::move(*result.lines), at, {row, gridVisible()}, result.lossNote,
                             false))
            row = at.row;
        refreshUndoCommands();
        // A change that came back to the saved lines (or changed none) leaves nothing unsaved.
        m_doc.markFromHistory();
        refillList();
    }
    m_lastCommandRow = row;
    selectLine(row);
    if (changed)
        refillGrid();
    if (m_gridModel->gridRowCount() == m_listModel->rowCount() + 1)
        m_grid->setCurrentGridRow(row + 1);
}

void MainWindow::openRecord(RecordWindow::Mode mode)
{
    RecordWindow *w = m_windows.record;
    if (!w)
        return;
    w->place();
    const int row = gridVisible() ? m_grid->currentGridRow() - 1 : selectedLine();
    // A line is needed to show, and it must be one of the document's.
    if (selectedLine() < 0 || row < 0 || row >= static_cast<int>(m_st.documentLines.size())) {
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return;
    }
    EditHistory::Place at = currentPlace();
    bool written = false;
    // Each record saved is a step of its own, taken back with its line selected.
    w->setWriteHandler([this, &at, &written](int saved, const std::string &line) {
        written = true;
        const EditHistory::Place place{saved, gridVisible()};
        TextLines after = m_doc.lines();
        after[static_cast<std::size_t>(saved)] = line;
        // The modified mark follows when the window closes. Not written, the document is as
        // it was before the record, and the record window, which tells the user, keeps the
        // fields as they were typed.
        if (!m_doc.apply(std::move(after), place, place, {}, false))
            throw std::bad_alloc();
        at = place;
    });
    // Edited from the grid, the record opens on the field of the grid's current column.
    const QModelIndex cell = m_grid->currentIndex();
    const int focusItem = mode == RecordWindow::Mode::Edit && gridVisible() && cell.isValid()
                              ? cell.column() + 1
                              : 1;
    // A line the record window refuses to show leaves the document and the views as they are.
    const bool shown = w->run(m_doc, row, mode, focusItem);
    w->setWriteHandler(nullptr);
    if (!shown)
        return;
    // The records are in the document already: the views take them as after a change.
    WindowResult result;
    result.row = w->shownRow();
    if (written)
        result.lines = m_doc.lines();
    applyWindowResult(std::move(result), at);
}

void MainWindow::viewRecord()
{
    openRecord(RecordWindow::Mode::View);
}

void MainWindow::editRecord()
{
    openRecord(RecordWindow::Mode::Edit);
}

void MainWindow::openChangingWindow(ModalWindow &window,
                                    const std::function<WindowResult(int row)> &run)
{
    window.place();
    const EditHistory::Place at = currentPlace();
    const int row = selectedLine();
    m_lastCommandRow = row;
    m_lastCommandChanged = false;
    WindowResult result;
    try {
        result = run(row);
    } catch (const std::bad_alloc &) {
        // The window could not be made ready (its copy of the lines): nothing changed.
        m_lastCommandChanged = false;
        m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
        return;
    }
    applyWindowResult(std::move(result), at);
}

void MainWindow::openWorkList(WorkListWindow *window)
{
    if (!window)
        return;
    openChangingWindow(*window,
                       [this, window](int row) { return window->run(m_doc.lines(), row); });
}

void MainWindow::startHistory()
{
    // Another document: the widths fitted to the last one's texts are of no use to it.
    dropFittedWidths();
    m_doc.resetHistory();
    refreshUndoCommands();
}

void MainWindow::refreshUndoCommands()
{
    m_undoAction->setEnabled(m_doc.canUndo());
    m_redoAction->setEnabled(m_doc.canRedo());
}

void MainWindow::undo()
{
    if (!m_doc.canUndo())
        return;
    try {
        showRestored(m_doc.undo());
    } catch (const std::bad_alloc &) {
        m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
    }
}

void MainWindow::redo()
{
    if (!m_doc.canRedo())
        return;
    try {
        showRestored(m_doc.redo());
    } catch (const std::bad_alloc &) {
        m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
    }
}

void MainWindow::showRestored(EditHistory::Place place)
{
    refreshUndoCommands();
    m_lastCommandRow = place.row;
    // Refilled and selected as after a window that changed the document.
    refillList();
    selectLine(place.row);
    refillGrid();
    if (place.row >= 0 && m_gridModel->gridRowCount() == m_listModel->rowCount() + 1)
        m_grid->setCurrentGridRow(place.row + 1);
    if (place.grid && !gridVisible() && m_listModel->rowCount() > 0) {
        m_grid->show();
        m_list->hide();
        m_grid->setFocus();
    } else if (!place.grid && gridVisible()) {
        m_list->show();
        m_grid->hide();
        m_list->setFocus();
    }
}

void MainWindow::editLineOrder()
{
    openWorkList(m_windows.lineOrder);
}
void MainWindow::editItemSettings()
{
    openWorkList(m_windows.itemSettings);
}
void MainWindow::mergeFile()
{
    openWorkList(m_windows.merge);
}
void MainWindow::convertQuotes()
{
    openWorkList(m_windows.quotes);
}

void MainWindow::sortDocument()
{
    SortWindow *w = m_windows.sort;
    if (!w)
        return;
    openChangingWindow(*w, [this, w](int row) {
        WindowResult result;
        result.row = row;
        const std::optional<SortRequest> request = w->run(m_doc.lines());
        if (!request)
            return result;
        // The line that was current is current at its new place; a sort that moves no line
        // is no change.
        const std::vector<int> order = sortedOrder(m_doc.lines(), *request);
        int moved = -1;
        bool changed = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            changed = changed || order[i] != static_cast<int>(i);
            if (order[i] == row)
                moved = static_cast<int>(i);
        }
        if (changed) {
            result.lines = m_doc.lines().reordered(order);
            result.row = moved;
        }
        return result;
    });
}

void MainWindow::replaceText()
{
    ReplaceDialog *d = m_windows.replace;
    if (!d)
        return;
    d->place();
    if (!d->run())
        return;
    const std::string findText = d->findText();
    const std::string withText = d->withText();
    pushRecent(m_st.replaceFindHistory, findText);
    pushRecent(m_st.replaceWithHistory, withText);
    if (findText.empty())
        return;
    const int from = d->fromCurrentLine() ? std::max(0, selectedLine()) : 0;
    ReplaceResult r;
    try {
        r = replaceInLines(m_doc.lines(), {findText, withText, from, m_doc.lineEnd()});
    } catch (const std::bad_alloc &) {
        m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
        return;
    }
    switch (r.outcome) {
    case ReplaceResult::Outcome::NotFound:
        m_pf.messages.show(MsgKind::Information, kNotFound, MsgButtons::Ok);
        return;
    case ReplaceResult::Outcome::Refused:
        m_pf.messages.show(MsgKind::Warning, refusalText(r.refusal), MsgButtons::Abort);
        // The line the warning names becomes the selected one, in the list and the grid, so
        // that the user sees what stopped the replacement.
        markFound(-1);
        selectRow(*m_list, r.refusal.line, RowSight::Centre);
        gridFollows(0, true);
        return;
    case ReplaceResult::Outcome::Replaced:
        break;
    }
    // One change of the document, taken back in one step, with the current line kept.
    applyWindowResult({std::move(r.replaced), selectedLine(), {}}, currentPlace());
    m_pf.messages.show(MsgKind::Information, replacedText(r.places, r.lines), MsgButtons::Ok);
}

void MainWindow::createNewFile()
{
    NewFileWindow *w = m_windows.newFile;
    if (!w || !maybeSave())
        return;
    w->place();
    m_st.newFileWritten = false;
    m_st.gridFilled = false;
    m_st.gridShowsRememberedWidths = false;
    m_grid->setCurrentGridRow(1);
    const std::optional<NewFile> written = w->run();
    // A new file written is the window's change of the document.
    m_st.newFileWritten = written.has_value();
    m_lastCommandChanged = m_st.newFileWritten;
    // The new file becomes the document, written as it stands: its commands are those of a
    // loaded one.
    if (m_st.newFileWritten) {
        m_doc.takeNewFile(written->path, TextLines{written->header},
                          m_pf.files.stamp(written->path));
        m_st.lineEnds = m_doc.lineEnd();
        startHistory();
        dropJournal();
        bindJournal();
        setDocumentCommands(true);
    }
    if (m_lastCommandChanged)
        refillList();
    if (m_st.newFileWritten) {
        selectLine(0);
        m_list->setFocus();
    }
}
