#include "restructure/quote_window.h"

#include <QListView>
#include <QPushButton>

#include "core/quote_convert.h"
#include "restructure/work_list_model.h"

namespace {

const char *const kCaption = "Varno (型式変換)";

} // namespace

QuoteWindow::QuoteWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinConvert, "Form10", kCaption, 420, parent)
{
    // The place 0,0 stays empty.
    BtnCancel = panelButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0, 25);
    BtnQuatationAddSave =
        panelButton(Panel1, "BtnQuatationAddSave", "\" (二重引用符)を追加保存(&A)", 100, 0, 250);
    BtnQuatationDelSave =
        panelButton(Panel1, "BtnQuatationDelSave", "\" (二重引用符)を削除保存(&D)", 100, 25, 250);

    wire(BtnCancel, &QuoteWindow::BtnCancelClick);
    wire(BtnQuatationAddSave, &QuoteWindow::BtnQuatationAddSaveClick);
    wire(BtnQuatationDelSave, &QuoteWindow::BtnQuatationDelSaveClick);
    setTabOrder(BtnQuatationAddSave, BtnQuatationDelSave);
    setTabOrder(BtnQuatationDelSave, BtnCancel);
    setTabOrder(BtnCancel, ListBox1);
}

void QuoteWindow::ListBoxDisp()
{
    // WorkList is a copy of the document as it stands now; the list is a view over it.
    WorkList = m_st.FileLines;
    m_model->reload();
}

void QuoteWindow::FormDisp()
{
    m_openedRow = m_st.CurrentRow;
    ListBoxDisp();
    if (m_model->rowCount() > 0) {
        const QModelIndex first = m_model->index(0);
        ListBox1->setCurrentIndex(first);
        ListBox1->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        ListBox1->scrollToTop();
    }
    BtnQuatationAddSave->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
    // The copy is for the showing only.
    WorkList.clear();
    m_model->reload();
}

void QuoteWindow::convert(bool add)
{
    std::vector<std::string> converted;
    if (convertQuotes(m_st.FileLines, add ? QuoteMode::Add : QuoteMode::Remove, converted,
                      m_pf.messages)) {
        m_st.FileLines = std::move(converted);
        m_st.CurrentRow = m_openedRow;
        m_st.Changed = true;
        accept();
        return;
    }
    reject();
}

void QuoteWindow::BtnQuatationAddSaveClick()
{
    convert(true);
}

void QuoteWindow::BtnQuatationDelSaveClick()
{
    convert(false);
}

void QuoteWindow::BtnCancelClick()
{
    m_st.CurrentRow = m_openedRow;
    reject();
}

