/*
 * Runs the find bar of a help window: a row with a text field, buttons and a note, hidden until it
 * is asked for. build() has to come first, since the other methods use the browser, bar and field
 * it sets. Keys caught by the event filter and clicks on the buttons both lead to openBar(),
 * findAgain() or closeBar(). No search position is stored here: a find goes on from the browser's
 * own text selection, normally the previous hit, and marks its result by setting that selection
 * anew.
 */
#include "platform/qt_help_find.h"

#include <algorithm>
#include <initializer_list>

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt_help_browser.h"

namespace {

// The help window's find bar: its texts, and what it says when a find went round the
// document's end or found nothing.
constexpr const char *kFindLabel = "検索(&F):";
constexpr const char *kFindNext = "次へ(&N)";
constexpr const char *kFindPrevious = "前へ(&P)";
constexpr const char *kFindClose = "閉じる";
constexpr const char *kFoundFromTop = "先頭に戻って探しました。";
constexpr const char *kFoundFromEnd = "最後に戻って探しました。";
constexpr const char *kFoundNothing = "検索文字はありませんでした。";

} // namespace

QWidget *HelpFind::build(HelpBrowser &browser)
{
    m_browser = &browser;
    m_bar = new QWidget(&m_window);
    m_bar->setObjectName(QStringLiteral("HelpFindBar"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(6, 3, 6, 3);
    auto *label = new QLabel(QString::fromUtf8(kFindLabel), m_bar);
    m_field = new QLineEdit(m_bar);
    m_field->setObjectName(QStringLiteral("HelpFindText"));
    m_field->setAccessibleName(QString::fromUtf8("ヘルプの中を探す文字"));
    label->setBuddy(m_field);
    auto *next = findButton(kFindNext, "HelpFindNext");
    auto *previous = findButton(kFindPrevious, "HelpFindPrevious");
    m_note = new QLabel(m_bar);
    m_note->setObjectName(QStringLiteral("HelpFindNote"));
    // Wide enough for its longest note, so that the field keeps its width as notes come.
    int noteWidth = 0;
    for (const char *note : {kFoundFromTop, kFoundFromEnd, kFoundNothing})
        noteWidth = std::max(noteWidth,
                             m_note->fontMetrics().horizontalAdvance(QString::fromUtf8(note)));
    m_note->setMinimumWidth(noteWidth);
    auto *close = findButton(kFindClose, "HelpFindClose");
    // The lambdas drop the checked flag that clicked carries, so it cannot end up as the backward
    // argument.
    connect(next, &QPushButton::clicked, this, [this] { findAgain(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findAgain(true); });
    connect(close, &QPushButton::clicked, this, [this] { closeBar(); });
    row->addWidget(label);
    row->addWidget(m_field, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(m_note);
    row->addWidget(close);
    m_bar->hide();
    // A key goes to the widget with the focus first, so the filter sits on the browser, the field
    // and the buttons too, ahead of their own key handling.
    for (QObject *o :
         std::initializer_list<QObject *>{&m_window, m_browser, m_field, next, previous, close})
        o->installEventFilter(this);
    return m_bar;
}

bool HelpFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Leaves out the keypad flag, so that Shift with the number pad's Enter still equals
    // Qt::ShiftModifier and searches backward.
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_F:
        if (mods != Qt::ControlModifier)
            break;
        openBar();
        return true;
    case Qt::Key_F3:
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
            break;
        findAgain(mods == Qt::ShiftModifier);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched != m_field)
            break;
        findAgain(mods == Qt::ShiftModifier);
        return true;
    // With the bar hidden, Escape is passed on and keeps its usual effect in the window.
    case Qt::Key_Escape:
        if (mods != Qt::NoModifier || m_bar->isHidden())
            break;
        closeBar();
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QPushButton *HelpFind::findButton(const char *caption, const char *name)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), m_bar);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in the field finds; it presses no button of the window.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void HelpFind::openBar()
{
    m_browser->loadWhole();
    m_bar->show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

// The field keeps its text and the browser its selection, so a later F3 reopens the bar and goes
// on from the same hit.
void HelpFind::closeBar()
{
    m_bar->hide();
    m_note->clear();
    m_browser->setFocus(Qt::OtherFocusReason);
}

void HelpFind::findAgain(bool backward)
{
    // A hidden bar with text left in its field is reopened and searched at once; with an empty
    // field the call ends with the focus there, ready for typing.
    if (m_bar->isHidden() || m_field->text().isEmpty()) {
        openBar();
        if (m_field->text().isEmpty())
            return;
    }
    // Must precede document(): loading can put another QTextDocument into the browser, and a
    // section alone would hide hits elsewhere.
    m_browser->loadWhole();
    QTextDocument *document = m_browser->document();
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward
                                                    : QTextDocument::FindFlags();
    // QTextDocument::find starts past a cursor's selection, after it going forward and before it
    // going backward, so repeated finds move on from hit to hit.
    QTextCursor from = m_browser->textCursor();
    // Nothing found in sight (none yet, or the view was scrolled away from it): the find
    // starts at the top of the view.
    if (!from.hasSelection()
        || !m_browser->viewport()->rect().intersects(m_browser->cursorRect(from)))
        from = m_browser->cursorForPosition(QPoint(0, 0));
    QTextCursor hit = document->find(m_field->text(), from, flags);
    const char *note = "";
    if (hit.isNull()) {
        // A new cursor stands at position 0, right for a forward search. If the text occurs once
        // and is already selected, this second search finds it again and the note tells of the
        // wrap.
        QTextCursor end(document);
        if (backward)
            end.movePosition(QTextCursor::End);
        hit = document->find(m_field->text(), end, flags);
        note = hit.isNull() ? kFoundNothing : backward ? kFoundFromEnd : kFoundFromTop;
    }
    m_note->setText(QString::fromUtf8(note));
    if (hit.isNull())
        return;
    // A place out of sight is brought to a third of the view's height, with the text
    // before it above; one in sight stays where it is.
    const bool inSight = m_browser->viewport()->rect().contains(m_browser->cursorRect(hit));
    // Setting the cursor may scroll the view, so inSight is taken before it and cursorRect() read
    // again after it.
    m_browser->setTextCursor(hit);
    if (!inSight) {
        QScrollBar *bar = m_browser->verticalScrollBar();
        // With the bar at 1000, the hit 580 below the view's top and a height of 600, the new
        // value is 1380 and the hit stands at 200. The scroll bar clamps values beyond its range.
        bar->setValue(bar->value() + m_browser->cursorRect().top()
                      - m_browser->viewport()->height() / 3);
    }
    m_browser->ensureCursorVisible();
}
