#include "restructure/line_order_window.h"

#include <utility>

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QRect>

#include "core/line_order.h"
#include "restructure/work_list_model.h"
#include "ui/line_list_view.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (並順設定)";

} // namespace

LineOrderWindow::LineOrderWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinLineOrder, "Form3", kCaption, 420, parent)
{
    // What the list holds, for a screen reader.
    m_list->setAccessibleName(QString::fromUtf8("並べ替える行"));
    // One block of lines may be selected, to be moved, cut, copied or deleted together.
    allowSeveralRows(*m_list, true);
    // The list comes first in the tab chain, then the buttons in the panel's order; the
    // place 300,0 stays empty.
    addSaveCancelUpDown(&LineOrderWindow::save, &LineOrderWindow::cancel);
    const auto button = [this](const char *name, const char *caption, int left, int top) {
        return windowButton(m_panel, name, QString::fromUtf8(caption), QRect(left, top, 100, 25));
    };
    m_cut = button("BtnCut", "ｶｯﾄ(&X)", 200, 0);
    m_copy = button("BtnCopy", "ｺﾋﾟｰ(&C)", 200, 24);
    m_delete = button("BtnDelete", "削除(&D)", 300, 24);
    m_pasteBefore = button("BtnPrevPaste", "前に貼付(&V)", 400, 0);
    m_pasteAfter = button("BtnNextPaste", "後に貼付(&W)", 400, 25);
    m_addBefore = button("BtnPrevAdd", "前に追加(&Y)", 500, 0);
    m_addAfter = button("BtnNextAdd", "後に追加(&Z)", 500, 25);

    wire(m_cut, &LineOrderWindow::cutLine);
    wire(m_copy, &LineOrderWindow::copyLine);
    wire(m_delete, &LineOrderWindow::deleteSelected);
    wire(m_pasteBefore, &LineOrderWindow::pasteBefore);
    wire(m_pasteAfter, &LineOrderWindow::pasteAfter);
    wire(m_addBefore, &LineOrderWindow::addLineBefore);
    wire(m_addAfter, &LineOrderWindow::addLineAfter);
    enablePaste(false);
    setSaveQuestion({kSaveQuestion, [this] { save(); }, [this] { return workUnsaved(); }});
}

LineOrderWindow::~LineOrderWindow() = default;

void LineOrderWindow::enablePaste(bool on)
{
    m_pasteBefore->setEnabled(on);
    m_pasteAfter->setEnabled(on);
}

void LineOrderWindow::refillList()
{
    m_model->editLines(m_lines);
    select(m_result.row);
}

DocumentEdit LineOrderWindow::run(const TextLines &document, int row)
{
    setDocumentLines(document);
    m_result = DocumentEdit{};
    m_result.row = row;
    enablePaste(false);
    m_lines = documentLines();
    refillList();
    // A document of no lines (no line selected in the main window) gives an empty list: there
    // is no line to act on, so only the ways out stay usable.
    const bool lines = !m_lines.empty();
    for (QPushButton *b : {m_save, m_up, m_down, m_cut, m_copy, m_delete, m_addBefore, m_addAfter})
        b->setEnabled(lines);
    m_list->setFocus(Qt::OtherFocusReason);
    showModal();
    return std::exchange(m_result, DocumentEdit{});
}

void LineOrderWindow::save()
{
    if (m_lines.empty())
        return;
    // Refused or saved, the window closes; only a save touches the document.
    if (lineOrderSave(m_lines, focusedLine(), m_st.lineEnds, m_result, m_pf.messages))
        accept();
    else
        reject();
}

void LineOrderWindow::cancel()
{
    m_result.row = lineOrderCancel(focusedLine(), m_result.row);
    reject();
}

LineBlock LineOrderWindow::selectedBlock() const
{
    const std::vector<int> rows = selectedRows(*m_list);
    if (rows.empty())
        return {};
    return LineBlock{rows.front(), rows.back()};
}

int LineOrderWindow::focusedLine() const
{
    return focusedRow(*m_list);
}

void LineOrderWindow::selectBlock(LineBlock block, int focused, BlockSight sight)
{
    if (block.size() <= 1) {
        select(block.first);
        return;
    }
    QItemSelectionModel *sel = m_list->selectionModel();
    const QModelIndex current = m_model->index(focused);
    sel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(m_model->index(block.first), m_model->index(block.last)),
                QItemSelectionModel::ClearAndSelect);
    // The far end first, then the near one, each scroll only as far as the nearest edge: a
    // block that fits ends whole in sight with the least movement. Of a taller one, a block
    // moved up ends with its first line at the top, one moved down with its last line at the
    // bottom, where the move goes on; otherwise the focused line is brought back into sight.
    const bool down = sight == BlockSight::Last;
    m_list->scrollTo(m_model->index(down ? block.first : block.last));
    m_list->scrollTo(m_model->index(down ? block.last : block.first));
    if (sight == BlockSight::Focused)
        m_list->scrollTo(current);
}

template <class Op>
bool LineOrderWindow::onBlock(Op op, BlockSight sight)
{
    LineBlock b = selectedBlock();
    const LineBlock before = b;
    int focused = focusedLine();
    if (focused < b.first || focused > b.last)
        focused = b.first;
    if (!op(b))
        return false;
    if (b.size() == before.size())
        selectBlock(b, focused + (b.first - before.first), sight);
    else
        select(b.first);
    return true;
}

void LineOrderWindow::moveUp()
{
    onBlock([this](LineBlock &b) { return blockUp(m_lines, b, *m_model); }, BlockSight::First);
}

void LineOrderWindow::moveDown()
{
    onBlock([this](LineBlock &b) { return blockDown(m_lines, b, *m_model); }, BlockSight::Last);
}

void LineOrderWindow::deleteSelected()
{
    onBlock([this](LineBlock &b) { return blockDelete(m_lines, b, *m_model); });
}

void LineOrderWindow::cutLine()
{
    if (onBlock([this](LineBlock &b) { return blockCut(m_lines, b, m_lineBuffer, *m_model); }))
        enablePaste(true);
}

void LineOrderWindow::copyLine()
{
    if (blockCopy(m_lines, selectedBlock(), m_lineBuffer))
        enablePaste(true);
}

void LineOrderWindow::pasteBefore()
{
    onBlock([this](LineBlock &b) {
        return blockPaste(m_lines, b, Side::Before, m_lineBuffer, m_pf.messages, *m_model);
    });
}

void LineOrderWindow::pasteAfter()
{
    onBlock([this](LineBlock &b) {
        return blockPaste(m_lines, b, Side::After, m_lineBuffer, m_pf.messages, *m_model);
    });
}

void LineOrderWindow::addLineBefore()
{
    int s = focusedLine();
    if (lineAdd(m_lines, s, Side::Before, m_pf.messages, *m_model))
        select(s);
}

void LineOrderWindow::addLineAfter()
{
    int s = focusedLine();
    if (lineAdd(m_lines, s, Side::After, m_pf.messages, *m_model))
        select(s);
}

bool LineOrderWindow::workUnsaved() const
{
    return !(m_lines.empty() || documentLines() == m_lines);
}

bool LineOrderWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    // Esc leaves the document and the current line as they are, after the return question when
    // confirmClosing is set and the save question when the list differs from the document.
    if (WorkListWindow::handleKey(watched, event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *focused = focusWidget();
        if (auto *button = qobject_cast<QPushButton *>(focused)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // On the list the question comes whatever the confirmation setting holds; with no
        // line there is nothing to save.
        if (focused == m_list && !m_lines.empty())
            askToSave();
        return true;
    }
    default:
        break;
    }
    return false;
}
