#include "records/zoom_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QTextOption>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/codec.h"
#include "ui/placement.h"
#include "ui/window_common.h"

ZoomWindow::ZoomWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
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

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedHeight(25);
    layout->addWidget(m_panel);

    m_btnCancel = windowButton(m_panel, "BtnCancel", QStringLiteral("ｷｬﾝｾﾙ"), QRect(0, 0, 100, 25));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(QString::fromUtf8("拡大表示した項目"));
    layout->addWidget(m_memo, 1);
    m_memo->setReadOnly(true);
    // Long items wrap at the window's width, even without a blank to break at, so the
    // whole text is read by scrolling down only.
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFont(uiFont(19));
    useBlackText(*m_memo);

    wire(m_btnCancel, &ZoomWindow::cancel);
    watchKeys(m_memo);
}

void ZoomWindow::setText(const QString &text)
{
    m_memo->setPlainText(text);
}

void ZoomWindow::setBytes(const std::string &bytes)
{
    setText(cp932::decode(bytes));
}

QString ZoomWindow::text() const
{
    return m_memo->toPlainText();
}

void ZoomWindow::showOver(const QRect &bounds)
{
    // A state left over from the last showing would keep the window from taking these
    // bounds.
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    setGeometry(bounds);
    keepOnScreen(*this, m_pf.screen);
    showModal();
}

void ZoomWindow::cancel()
{
    reject();
}

void ZoomWindow::showEvent(QShowEvent *event)
{
    ModalWindow::showEvent(event);
    m_memo->setFocus(Qt::OtherFocusReason);
}
