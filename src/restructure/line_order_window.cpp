#include "restructure/line_order_window.h"

#include <QKeyEvent>
#include <QListView>
#include <QPushButton>

#include "core/line_order.h"
#include "restructure/work_list_model.h"

namespace {

const char *const kCaption = "Celdo (並順設定)";

} // namespace

LineOrderWindow::LineOrderWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinLineOrder, "Form3", kCaption, 420, parent)
{
    // The list comes first in the tab chain, then the buttons in the panel's order.
    BtnSave = panelButton(Panel1, "BtnSave", "保存(&S)", 0, 0);
    BtnCancel = panelButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0, 24);
    BtnUp = panelButton(Panel1, "BtnUp", "一つ上へ", 100, 0);
    BtnDown = panelButton(Panel1, "BtnDown", "一つ下へ", 100, 24);
    BtnCut = panelButton(Panel1, "BtnCut", "ｶｯﾄ(&X)", 200, 0);
    BtnCopy = panelButton(Panel1, "BtnCopy", "ｺﾋﾟｰ(&C)", 200, 24);
    BtnDelete = panelButton(Panel1, "BtnDelete", "削除(&D)", 300, 24);
    BtnPrevPaste = panelButton(Panel1, "BtnPrevPaste", "前に貼付(&V)", 400, 0);
    BtnNextPaste = panelButton(Panel1, "BtnNextPaste", "後に貼付(&W)", 400, 25);
    BtnPrevAdd = panelButton(Panel1, "BtnPrevAdd", "前に追加(&Y)", 500, 0);
    BtnNextAdd = panelButton(Panel1, "BtnNextAdd", "後に追加(&Z)", 500, 25);

    wire(BtnSave, &LineOrderWindow::BtnSaveClick);
    wire(BtnCancel, &LineOrderWindow::BtnCancelClick);
    wire(BtnUp, &LineOrderWindow::BtnUpClick);
    wire(BtnDown, &LineOrderWindow::BtnDownClick);
    wire(BtnCut, &LineOrderWindow::BtnCutClick);
    wire(BtnCopy, &LineOrderWindow::BtnCopyClick);
    wire(BtnDelete, &LineOrderWindow::BtnDeleteClick);
    wire(BtnPrevPaste, &LineOrderWindow::BtnPrevPasteClick);
    wire(BtnNextPaste, &LineOrderWindow::BtnNextPasteClick);
    wire(BtnPrevAdd, &LineOrderWindow::BtnPrevAddClick);
    wire(BtnNextAdd, &LineOrderWindow::BtnNextAddClick);
    enablePaste(false);
}

LineOrderWindow::~LineOrderWindow() = default;

void LineOrderWindow::enablePaste(bool on)
{
    BtnPrevPaste->setEnabled(on);
    BtnNextPaste->setEnabled(on);
}

void LineOrderWindow::ListBoxDisp()
{
    m_model->reload();
    select(m_st.CurrentRow);
}

void LineOrderWindow::FormDisp()
{
    enablePaste(false);
    WorkList = m_st.FileLines;
    ListBoxDisp();
    // A document of no lines (no line selected in the main window) gives an empty list: there
    // is no line to act on, so only the ways out stay usable.
    const bool lines = !WorkList.empty();
    for (QPushButton *b : {BtnSave, BtnUp, BtnDown, BtnCut, BtnCopy, BtnDelete, BtnPrevAdd,
                           BtnNextAdd})
        b->setEnabled(lines);
    ListBox1->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
}

void LineOrderWindow::BtnSaveClick()
{
    if (WorkList.empty())
        return;
    // Refused or saved, the window closes; only a save touches the document.
    if (lineOrderSave(WorkList, selected(), m_st, m_pf.messages))
        accept();
    else
        reject();
}

void LineOrderWindow::BtnCancelClick()
{
    lineOrderCancel(selected(), m_st);
    reject();
}

void LineOrderWindow::BtnUpClick()
{
    moveSelectedUp();
}

void LineOrderWindow::BtnDownClick()
{
    moveSelectedDown();
}

void LineOrderWindow::BtnCutClick()
{
    int s = selected();
    if (!lineCut(WorkList, s, LineBuffer, *m_model))
        return;
    enablePaste(true);
    select(s);
}

void LineOrderWindow::BtnCopyClick()
{
    if (lineCopy(WorkList, selected(), LineBuffer))
        enablePaste(true);
}

void LineOrderWindow::BtnDeleteClick()
{
    deleteSelected();
}

void LineOrderWindow::BtnPrevPasteClick()
{
    int s = selected();
    if (linePaste(WorkList, s, Side::Before, LineBuffer, m_pf.messages, *m_model))
        select(s);
}

void LineOrderWindow::BtnNextPasteClick()
{
    int s = selected();
    if (linePaste(WorkList, s, Side::After, LineBuffer, m_pf.messages, *m_model))
        select(s);
}

void LineOrderWindow::BtnPrevAddClick()
{
    int s = selected();
    if (lineAdd(WorkList, s, Side::Before, m_pf.messages, *m_model))
        select(s);
}

void LineOrderWindow::BtnNextAddClick()
{
    int s = selected();
    if (lineAdd(WorkList, s, Side::After, m_pf.messages, *m_model))
        select(s);
}

bool LineOrderWindow::FormKeyDown(QKeyEvent *event)
{
    // Esc leaves the document and CurrentRow as they are.
    if (WorkDialog::FormKeyDown(event))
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
        if (focused == ListBox1 && !WorkList.empty() &&
            m_pf.messages.show(MsgKind::Information, kSaveQuestion, MsgButtons::YesNo) ==
                MsgAnswer::Yes)
            BtnSaveClick();
        return true;
    }
    default:
        break;
    }
    return false;
}

