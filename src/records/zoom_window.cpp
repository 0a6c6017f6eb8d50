#include "records/zoom_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/window_common.h"
#include "platform/codec.h"


ZoomWindow::ZoomWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Celdo (拡大表示)"));
    setFont(uiFont(13));
    resize(604, 420);

    // A 25-pixel panel across the top holds the button; the text box takes the rest and
    // follows the window's size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(25);
    layout->addWidget(Panel1);

    BtnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), Panel1);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(0, 0, 100, 25);
    BtnCancel->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    Memo1->setReadOnly(true);
    // Long items wrap at the window's width, even without a blank to break at, so the
    // whole text is read by scrolling down only.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(uiFont(19));
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(palette);

    connect(BtnCancel, &QPushButton::clicked, this, &ZoomWindow::BtnCancelClick);
    Memo1->installEventFilter(this);
    BtnCancel->installEventFilter(this);
}

void ZoomWindow::setText(const QString &text)
{
    Memo1->setPlainText(text);
}

void ZoomWindow::setBytes(const std::string &bytes)
{
    setText(cp932::decode(bytes));
}

QString ZoomWindow::text() const
{
    return Memo1->toPlainText();
}

void ZoomWindow::BtnCancelClick()
{
    reject();
}

bool ZoomWindow::FormKeyDown(QKeyEvent *event)
{
    return commonWindowKey(*this, event, m_st, m_pf.messages);
}

bool ZoomWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == Memo1 || watched == BtnCancel)) {
        if (FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ZoomWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc must never close the window past the return question.
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void ZoomWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Memo1->setFocus(Qt::OtherFocusReason);
}
