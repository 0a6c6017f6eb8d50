#include "navigation/ask_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "navigation/recent_combo.h"
#include "ui/byte_line_edit.h"
#include "ui/window_common.h"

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
    m_entry->setEntryName(QString::fromUtf8(layout.label1));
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
    return handleOkCancelKeys(
        watched, event, m_cancelButton, [this] { confirm(); }, [this] { cancel(); });
}
