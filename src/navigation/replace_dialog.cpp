/*
 * Builds the fixed-size replace form once, in the constructor, and reloads both combo boxes from
 * the shared histories at each run(). The buttons and the watched keys lead to the same confirm()
 * and cancel(), which set only the dialog's result. The texts stay in the widgets, so the caller
 * reads them after run() returns true and before another run() overwrites them.
 */
#include "navigation/replace_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "navigation/recent_combo.h"
#include "ui/byte_line_edit.h"
#include "ui/window_common.h"

namespace {

// The parent owns the label; the pointer is returned so that the caller can set a buddy.
QLabel *entryLabel(QWidget *parent, const char *name, const char *text, const QRect &geometry)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

} // namespace

ReplaceDialog::ReplaceDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
{
    setObjectName(QStringLiteral("FormReplace"));
    setWindowTitle(QString::fromUtf8("Celdo (置換)"));
    // Bordered as a dialog, like the find dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(uiFont(13));
    setFixedSize(442, 150);

    QLabel *findLabel = entryLabel(this, "Label1", "検索文字(&F)", QRect(15, 15, 85, 20));
    QLabel *withLabel = entryLabel(this, "Label3", "置換文字(&W)", QRect(15, 50, 85, 20));
    entryLabel(this, "Label2", "(各半角64文字)", QRect(105, 75, 200, 20));

    // Created in the order of the tab chain: the two combo boxes, the check box, 置換, ｷｬﾝｾﾙ.
    m_find = new RecentCombo(kMaxBytes, this);
    m_find->setObjectName(QStringLiteral("ComboBox1"));
    m_find->setGeometry(105, 10, 200, 26);
    m_find->setEntryName(QString::fromUtf8("検索文字"));
    // The "&F" in the label works as a shortcut only through a buddy: Alt+F then moves the focus
    // to this combo box.
    findLabel->setBuddy(m_find);
    m_with = new RecentCombo(kMaxBytes, this);
    m_with->setObjectName(QStringLiteral("ComboBox2"));
    m_with->setGeometry(105, 45, 200, 26);
    m_with->setEntryName(QString::fromUtf8("置換文字"));
    withLabel->setBuddy(m_with);
    m_fromCurrent = new QCheckBox(QString::fromUtf8("現在の行から下だけ(&D)"), this);
    m_fromCurrent->setObjectName(QStringLiteral("CheckFromCurrent"));
    m_fromCurrent->setGeometry(105, 105, 200, 25);
    m_okButton = windowButton(this, "BtnOk", QString::fromUtf8("置換(&R)"),
                              QRect(320, 11, 100, 25));
    m_cancelButton = windowButton(this, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                                  QRect(320, 51, 100, 25));

    // A combo box and the edit inside it are separate objects, so both are watched for handleKey
    // to see keys sent to either.
    for (RecentCombo *c : {m_find, m_with}) {
        watchKeys(c);
        watchKeys(c->edit());
    }
    watchKeys(m_fromCurrent);
    wire(m_okButton, &ReplaceDialog::confirm);
    wire(m_cancelButton, &ReplaceDialog::cancel);
}

// The check box is not reset here, so it keeps its last state while the same dialog object is
// reused.
bool ReplaceDialog::run()
{
    m_find->setRecent(m_st.replaceFindHistory);
    m_with->setRecent(m_st.replaceWithHistory);
    m_find->setFocus(Qt::OtherFocusReason);
    // Selected after setRecent has put in the newest entry, so that typing replaces that text at
    // once.
    m_find->edit()->selectAll();
    return showModal() == QDialog::Accepted;
}

std::string ReplaceDialog::findText() const
{
    return m_find->bytes();
}

std::string ReplaceDialog::withText() const
{
    return m_with->bytes();
}

bool ReplaceDialog::fromCurrentLine() const
{
    return m_fromCurrent->isChecked();
}

// Nothing is checked here: an empty find text is accepted too, and the caller has to deal with it.
void ReplaceDialog::confirm()
{
    accept();
}

void ReplaceDialog::cancel()
{
    reject();
}

bool ReplaceDialog::handleKey(QObject *watched, QKeyEvent *event)
{
    return handleOkCancelKeys(
        watched, event, m_cancelButton, [this] { confirm(); }, [this] { cancel(); });
}
