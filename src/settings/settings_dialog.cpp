#include "settings/settings_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/byte_line_edit.h"
#include "ui/window_common.h"

namespace {

constexpr int kControlFont = 19;

} // namespace

SettingsDialog::SettingsDialog(DocumentState &st, Platform &pf, const char *caption,
                               QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    // Bordered as a dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(uiFont(12));
    setFixedSize(392, 193);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(0, 0, 392, 25);
    // Enter is the dialog's own key: it presses the button that has the focus, and no
    // default button catches it on a check box.
    m_cancelButton = windowButton(m_panel, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                                  QRect(0, 0, 100, 25));
    m_saveButton = windowButton(m_panel, "BtnSave", QString::fromUtf8("保存(&S)"),
                                QRect(100, 0, 100, 25));
    for (QPushButton *button : {m_cancelButton, m_saveButton})
        button->setFont(uiFont(kControlFont));
    wire(m_cancelButton, &SettingsDialog::cancel);
    wire(m_saveButton, &SettingsDialog::save);
}

QCheckBox *SettingsDialog::addCheck(const char *name, const char *label, QRect rect)
{
    auto *c = new QCheckBox(QString::fromUtf8(label), this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(rect);
    c->setFont(uiFont(kControlFont));
    watchKeys(c);
    return c;
}

QLabel *SettingsDialog::addLabel(const char *name, const char *text, QRect rect)
{
    auto *l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    int size = kControlFont;
    l->setFont(uiFont(size));
    while (size > 11 && l->sizeHint().width() > rect.width())
        l->setFont(uiFont(--size));
    return l;
}

ByteLineEdit *SettingsDialog::addNumberEdit(QRect rect, int maxBytes, QLabel *label)
{
    auto *e = new ByteLineEdit(this);
    e->setObjectName(QStringLiteral("Edit1"));
    e->setGeometry(rect);
    e->setFont(uiFont(kControlFont));
    e->setMaxBytes(maxBytes);
    e->setAccessibleName(label->text());
    label->setBuddy(e);
    watchKeys(e);
    return e;
}

bool SettingsDialog::run()
{
    fill();
    QWidget *first = firstControl();
    first->setFocus(Qt::OtherFocusReason);
    // A count typed at once replaces the one shown.
    if (auto *edit = qobject_cast<QLineEdit *>(first))
        edit->selectAll();
    return showModal() == QDialog::Accepted;
}

void SettingsDialog::cancel()
{
    reject();
}

void SettingsDialog::save()
{
    if (storeControls())
        accept();
}

bool SettingsDialog::handleKey(QObject *watched, QKeyEvent *event)
{
    // No Ctrl+[ here: these dialogs keep their size.
    switch (event->key()) {
    case Qt::Key_Escape:
        // いいえ keeps the dialog open with what the user changed, still unsaved.
        if (mayReturnToList(m_st, m_pf.messages))
            reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == m_cancelButton)
            cancel();
        else if (watched == m_saveButton || qobject_cast<ByteLineEdit *>(watched))
            save();
        return true;
    default:
        return false;
    }
}
