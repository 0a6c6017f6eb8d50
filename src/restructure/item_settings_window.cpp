#include "restructure/item_settings_window.h"

#include <QKeyEvent>
#include <QListView>
#include <QPushButton>

#include "core/item_order.h"
#include "restructure/work_list_model.h"

namespace {

const char *const kCaption = "Celdo (項目設定)";
const char *const kSelectLine = "    項目を選択して下さい。           ";

} // namespace

TForm8::TForm8(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinItemSet, "Form8", kCaption, 420, parent)
{
    BtnSave = panelButton(Panel1, "BtnSave", "保存(&S)", 0, 0);
    BtnCancel = panelButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0, 24);
    BtnUp = panelButton(Panel1, "BtnUp", "一つ上へ", 100, 0);
    BtnDown = panelButton(Panel1, "BtnDown", "一つ下へ", 100, 24);
    BtnAdd = panelButton(Panel1, "BtnAdd", "追加保存(&N)", 200, 0);
    BtnDelete = panelButton(Panel1, "BtnDelete", "削除(&D)", 200, 24);
    BtnSpecial = panelButton(Panel1, "BtnSpecial", "特殊保存(&A)", 300, 0);

    wire(BtnSave, &TForm8::BtnSaveClick);
    wire(BtnCancel, &TForm8::BtnCancelClick);
    wire(BtnUp, &TForm8::BtnUpClick);
    wire(BtnDown, &TForm8::BtnDownClick);
    wire(BtnAdd, &TForm8::BtnAddClick);
    wire(BtnDelete, &TForm8::BtnDeleteClick);
    wire(BtnSpecial, &TForm8::BtnSpecialClick);
}

TForm8::~TForm8() = default;

void TForm8::ListBoxDisp()
{
    m_model->reload();
    select(0);
}

void TForm8::FormDisp()
{
    WorkList.clear();
    const int row = m_st.CurrentRow;
    // With no line selected (a document of no lines) there are no items to list.
    if (row < 0 || static_cast<std::size_t>(row) >= m_st.FileLines.size()) {
        m_model->reload();
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return;
    }
    if (!itemEntriesOf(m_st.FileLines[static_cast<std::size_t>(row)], row, m_pf.messages,
                       WorkList)) {
        m_model->reload();
        return;
    }
    ListBoxDisp();
    ListBox1->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
}

void TForm8::BtnSaveClick()
{
    // Saved or refused, the window closes; a refusal leaves every line as it was.
    if (itemOrderSave(WorkList, m_st, m_pf.messages))
        accept();
    else
        reject();
}

void TForm8::BtnCancelClick()
{
    reject();
}

void TForm8::BtnUpClick()
{
    moveSelectedUp();
}

void TForm8::BtnDownClick()
{
    moveSelectedDown();
}

void TForm8::BtnDeleteClick()
{
    deleteSelected();
}

void TForm8::BtnAddClick()
{
    if (firstItemSave(EntryCount(), FirstItem::Empty, m_st, m_pf.messages))
        accept();
    else
        reject();
}

void TForm8::BtnSpecialClick()
{
    if (firstItemSave(EntryCount(), FirstItem::QuotedOne, m_st, m_pf.messages))
        accept();
    else
        reject();
}

bool TForm8::FormKeyDown(QKeyEvent *event)
{
    // Esc leaves the document and CurrentRow as they are.
    if (WorkDialog::FormKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Wherever the focus stands, Enter asks to save; Space presses a focused button.
        if (m_pf.messages.show(MsgKind::Information, kSaveQuestion, MsgButtons::YesNo) ==
            MsgAnswer::Yes)
            BtnSaveClick();
        return true;
    default:
        break;
    }
    return false;
}

