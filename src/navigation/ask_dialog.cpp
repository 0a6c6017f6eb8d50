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

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, QRect rect)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    // Enter is the dialog's own key: on a button it presses that button, in the combo box it
    // is OK. No button is the default that a stray Enter would press.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

AskDialog::AskDialog(DocumentState &st, Platform &pf, const Layout &layout, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf)
{
    setWindowTitle(QString::fromUtf8(layout.caption));
    // Bordered as a dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(uiFont(13));
    setFixedSize(layout.client);

    Label1 = new QLabel(QString::fromUtf8(layout.label1), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(layout.label1Rect);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(layout.label2Rect);

    // Created in the order of the tab chain: the combo box, OK, ｷｬﾝｾﾙ.
    ComboBox1 = new RecentCombo(layout.maxBytes, this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(layout.comboRect);
    ComboBox1->setAccessibleName(QString::fromUtf8(layout.label1));
    Label1->setBuddy(ComboBox1);
    BtnOk = makeButton(this, "BtnOk", "OK(&O)", QRect(layout.buttonLeft, 11, 100, 25));
    BtnCancel = makeButton(this, "BtnCancel", "ｷｬﾝｾﾙ", QRect(layout.buttonLeft, 51, 100, 25));

    for (QObject *o : {static_cast<QObject *>(ComboBox1), static_cast<QObject *>(ComboBox1->edit()),
                       static_cast<QObject *>(BtnOk), static_cast<QObject *>(BtnCancel)})
        o->installEventFilter(this);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

std::string AskDialog::entryText() const
{
    return ComboBox1->bytes();
}

bool AskDialog::showModal()
{
    ComboBox1->setFocus(Qt::OtherFocusReason);
    ComboBox1->edit()->selectAll();
    return m_pf.modal.exec(*this) == QDialog::Accepted;
}

bool AskDialog::FormKeyDown(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        BtnCancelClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == BtnCancel)
            BtnCancelClick();
        else
            BtnOkClick();
        return true;
    default:
        return false;
    }
}

bool AskDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void AskDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the window itself is ｷｬﾝｾﾙ too, so that it always empties the result.
    if (event->key() == Qt::Key_Escape) {
        BtnCancelClick();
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
    Label2->setText(QString::fromUtf8("(半角64文字)"));
}

bool FindDialog::FormDisp()
{
    ComboBox1->setRecent(m_st.FindHistory);
    return showModal();
}

void FindDialog::BtnOkClick()
{
    m_st.FindText = ComboBox1->bytes();
    accept();
}

void FindDialog::BtnCancelClick()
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

bool JumpDialog::FormDisp()
{
    ComboBox1->setRecent(m_st.JumpHistory);
    Label2->setText(QStringLiteral("(0-9999)"));
    return showModal();
}

void JumpDialog::BtnOkClick()
{
    const std::string text = ComboBox1->bytes();
    const std::optional<std::int32_t> n =
        convertWholeNumber(text, ComboBox1->currentText().toStdString(), m_pf.messages);
    if (!n)
        return;
    if (*n < 0 || *n > kLastLine) {
        m_pf.messages.show(MsgKind::Warning, kJumpRange, MsgButtons::Abort);
        return;
    }
    m_st.JumpText = text;
    accept();
}

void JumpDialog::BtnCancelClick()
{
    m_st.JumpText.clear();
    reject();
}
