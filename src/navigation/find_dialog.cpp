#include "navigation/find_dialog.h"

#include "navigation/recent_combo.h"

FindDialog::FindDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : AskDialog(st, pf,
                Layout{"Celdo (検索)", QSize(442, 103), "検索文字", QRect(20, 15, 64, 20),
                       QRect(5, 40, 92, 20), QRect(105, 10, 200, 26), kMaxBytes, 320},
                parent)
{
    setObjectName(QStringLiteral("Form5"));
    setLimitText(QString::fromUtf8("(半角64文字)"));
}

void FindDialog::fill()
{
    entry().setRecent(m_st.FindHistory);
}

void FindDialog::confirm()
{
    m_st.FindText = entryText();
    accept();
}

void FindDialog::cancel()
{
    m_st.FindText.clear();
    reject();
}
