#include "navigation/ask_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/find.h"
#include "core/whole_number.h"
#include "navigation/recent_combo.h"
#include "ui/byte_line_edit.h"
#include "ui/window_common.h"

namespace {

const char *const kJumpRange = "   ジャンプの設定が範囲外です。           ";

} // namespace

AskDialog::AskDialog(DocumentState &st, Platform &pf, const Layout &layout, QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
{
    setWindowTitle(QString::fromUtf8(layout.caption));
    // Bordered as a dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(uiFont(13));
    setFixedSize(layout.client);

    m_entryLabel = new QLabel(QString::fromUtf8(layout.label1), this);
    m_entryLabel->setObjectName(QStringLiteral("Label1"));
    m_entryLabel->setGeometry(layout.label1Rect);
    m_limitLabel = new QLabel(this);
    m_limitLabel->setObjectName(QStringLiteral("Label2"));
    m_limitLabel->setGeometry(layout.label2Rect);

    // Created in the order of the tab chain: the combo box, OK, ｷｬﾝｾﾙ.
    m_entry = new RecentCombo(layout.maxBytes, this);
    m_entry->setObjectName(QStringLiteral("ComboBox1"));
    m_entry->setGeometry(layout.comboRect);
    m_entry->setAccessibleName(QString::fromUtf8(layout.label1));
    m_entryLabel->setBuddy(m_entry);
    // Enter is the dialog's own key: on a button it presses that button, in the combo box it
    // is OK.
    m_okButton = windowButton(this, "BtnOk", QStringLiteral("OK(&O)"),
                              QRect(layout.buttonLeft, 11, 100, 25));
    m_cancelButton = windowButton(this, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                                  QRect(layout.buttonLeft, 51, 100, 25));

    watchKeys(m_entry);
    watchKeys(m_entry->edit());
    wire(m_okButton, &AskDialog::confirm);
    wire(m_cancelButton, &AskDialog::cancel);
}

std::string AskDialog::entryText() const
{
    return m_entry->bytes();
}

void AskDialog::setLimitText(const QString &text)
{
    m_limitLabel->setText(text);
}

bool AskDialog::run()
{
    fill();
    m_entry->setFocus(Qt::OtherFocusReason);
    m_entry->edit()->selectAll();
    return showModal() == QDialog::Accepted;
}

bool AskDialog::handleKey(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == m_cancelButton)
            cancel();
        else
            confirm();
        return true;
    default:
        return false;
    }
}

void AskDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the window itself is ｷｬﾝｾﾙ too, so that it always empties the result.
    // Any other key there is the plain dialog's: Enter on no control presses nothing.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- find ------------------------------------------------------------------------------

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

// ---- jump ------------------------------------------------------------------------------

JumpDialog::JumpDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : AskDialog(st, pf,
                Layout{"Celdo (ｼﾞｬﾝﾌﾟ)", QSize(342, 103), "行番号", QRect(12, 15, 48, 20),
                       QRect(5, 40, 150, 18), QRect(80, 10, 115, 26), kMaxBytes, 220},
                parent)
{
    setObjectName(QStringLiteral("Form4"));
}

void JumpDialog::fill()
{
    entry().setRecent(m_st.JumpHistory);
    setLimitText(QStringLiteral("(0-9999)"));
}

void JumpDialog::confirm()
{
    const std::string text = entryText();
    const std::optional<std::int32_t> n =
        convertWholeNumber(text, entry().currentText().toStdString(), m_pf.messages);
    if (!n)
        return;
    if (*n < 0 || *n > kLastLine) {
        m_pf.messages.show(MsgKind::Warning, kJumpRange, MsgButtons::Abort);
        return;
    }
    m_st.JumpText = text;
    accept();
}

void JumpDialog::cancel()
{
    m_st.JumpText.clear();
    reject();
}
