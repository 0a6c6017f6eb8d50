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

ItemSettingsWindow::ItemSettingsWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinItemSet, "Form8", kCaption, 420, parent)
{
    BtnSave = panelButton(Panel1, "BtnSave", "保存(&S)", 0, 0);
    BtnCancel = panelButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0, 24);
    BtnUp = panelButton(Panel1, "BtnUp", "一つ上へ", 100, 0);
    BtnDown = panelButton(Panel1, "BtnDown", "一つ下へ", 100, 24);
    BtnAdd = panelButton(Panel1, "BtnAdd", "追加保存(&N)", 200, 0);
    BtnDelete = panelButton(Panel1, "BtnDelete", "削除(&D)", 200, 24);
    BtnSpecial = panelButton(Panel1, "BtnSpecial", "特殊保存(&A)", 300, 0);

    wire(BtnSave, &ItemSettingsWindow::BtnSaveClick);
    wire(BtnCancel, &ItemSettingsWindow::BtnCancelClick);
    wire(BtnUp, &ItemSettingsWindow::BtnUpClick);
    wire(BtnDown, &ItemSettingsWindow::BtnDownClick);
    wire(BtnAdd, &ItemSettingsWindow::BtnAddClick);
    wire(BtnDelete, &ItemSettingsWindow::BtnDeleteClick);
    wire(BtnSpecial, &ItemSettingsWindow::BtnSpecialClick);
}

ItemSettingsWindow::~ItemSettingsWindow() = default;

void ItemSettingsWindow::ListBoxDisp()
{
    m_model->reload();
    select(0);
}

void ItemSettingsWindow::FormDisp()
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

void ItemSettingsWindow::BtnSaveClick()
{
    // Saved or refused, the window closes; a refusal leaves every line as it was.
    if (itemOrderSave(WorkList, m_st, m_pf.messages))
        accept();
    else
        reject();
}

void ItemSettingsWindow::BtnCancelClick()
{
    reject();
}

void ItemSettingsWindow::BtnUpClick()
{
    moveSelectedUp();
}

void ItemSettingsWindow::BtnDownClick()
{
    moveSelectedDown();
}

void ItemSettingsWindow::BtnDeleteClick()
{
    deleteSelected();
}

void ItemSettingsWindow::BtnAddClick()
{
    if (firstItemSave(EntryCount(), FirstItem::Empty, m_st, m_pf.messages))
        accept();
    else
        reject();
}

void ItemSettingsWindow::BtnSpecialClick()
{
    if (firstItemSave(EntryCount(), FirstItem::QuotedOne, m_st, m_pf.messages))
        accept();
    else
        reject();
}

bool ItemSettingsWindow::FormKeyDown(QKeyEvent *event)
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

