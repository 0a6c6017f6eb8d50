#include "navigation/find_dialog.h"

#include <QCheckBox>

#include "navigation/recent_combo.h"

namespace {

constexpr const char *kCaption = "Celdo (検索)";
constexpr const char *kListCaption = "Celdo (検索一覧)";

} // namespace

FindDialog::FindDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : AskDialog(st, pf,
                Layout{kCaption, QSize(442, 103), "検索文字", QRect(20, 15, 64, 20),
                       QRect(5, 40, 92, 20), QRect(105, 10, 200, 26), kMaxBytes, 320},
                parent)
{
    setObjectName(QStringLiteral("Form5"));
    setLimitText(QString::fromUtf8("(半角64文字)"));
    // Under the combo box, last in the tab chain: Tab from the combo box still reaches OK
    // first. Enter on it is OK, Space turns it.
    m_foldWidth = new QCheckBox(QString::fromUtf8("全角と半角を区別しない(&W)"), this);
    m_foldWidth->setObjectName(QStringLiteral("CheckFoldWidth"));
    m_foldWidth->setGeometry(105, 44, 205, 22);
    watchKeys(m_foldWidth);
}

void FindDialog::setForList(bool forList)
{
    setWindowTitle(QString::fromUtf8(forList ? kListCaption : kCaption));
}

void FindDialog::fill()
{
    entry().setRecent(m_st.findHistory);
    m_foldWidth->setChecked(m_st.findFoldsWidth);
}

void FindDialog::confirm()
{
    m_st.findText = entryText();
    m_st.findFoldsWidth = m_foldWidth->isChecked();
    accept();
}

void FindDialog::cancel()
{
    m_st.findText.clear();
    reject();
}
