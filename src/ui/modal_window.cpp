#include "ui/modal_window.h"

#include <QKeyEvent>

#include "ui/placement.h"
#include "ui/texts.h"
#include "ui/window_common.h"

ModalWindow::ModalWindow(DocumentState &st, Platform &pf, int placementSlot, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf), m_placementSlot(placementSlot)
{
}

void ModalWindow::warnOutOfMemory()
{
    m_pf.messages.show(MsgKind::Warning, kOutOfMemory, MsgButtons::Abort);
}

void ModalWindow::place()
{
    if (m_placementSlot == kCentred)
        centreWindow(*this, m_pf.screen);
    else
        placeWindow(*this, m_placementSlot, m_st, m_pf.screen);
}

int ModalWindow::showModal()
{
    return m_pf.modal.exec(*this);
}

void ModalWindow::done(int result)
{
    // However it closes, the place is remembered from the normal state only.
    if (m_placementSlot != kCentred && isVisible())
        recordPlacement(m_st, m_placementSlot, *this);
    QDialog::done(result);
}

bool ModalWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    (void)watched;
    if (event->key() == Qt::Key_Escape) {
        if (mayReturnToList(m_st, m_pf.messages) && mayCloseUnsaved())
            reject();
        return true;
    }
    // Ctrl+[.
    return commonWindowKey(*this, event, m_st, m_pf.messages);
}

void ModalWindow::askToSave()
{
    if (m_pf.messages.show(MsgKind::Information, m_saveQuestion.text, MsgButtons::YesNo)
        == MsgAnswer::Yes)
        m_saveQuestion.save();
}

bool ModalWindow::mayCloseUnsaved()
{
    if (!m_saveQuestion.unsaved || !m_saveQuestion.unsaved())
        return true;
    switch (
        m_pf.messages.show(MsgKind::Information, m_saveQuestion.text, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        m_saveQuestion.save();
        return false;
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

bool ModalWindow::handleOkCancelKeys(QObject *watched, QKeyEvent *event,
                                     const QObject *cancelButton,
                                     const std::function<void()> &confirm,
                                     const std::function<void()> &cancel)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == this)
            return false;
        if (watched == cancelButton)
            cancel();
        else
            confirm();
        return true;
    default:
        return false;
    }
}

bool ModalWindow::handleKeyRefusingWithoutMemory(QObject *watched, QKeyEvent *event)
{
    bool used = true;
    runRefusingWithoutMemory([&] { used = handleKey(watched, event); });
    return used;
}

void ModalWindow::watchKeys(QWidget *control)
{
    control->installEventFilter(this);
}

bool ModalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (QKeyEvent *key = controlKeyPress(*this, watched, event)) {
        bool used = showHelpOnF1(m_pf.help, *this, key);
        // A key may run a command (Enter saves): without its memory it is refused as a click is.
        used = used || handleKeyRefusingWithoutMemory(watched, key);
        if (used)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ModalWindow::event(QEvent *event)
{
    // F1 is the same key in every window: before any window's own handling of the keys that
    // reach it.
    if (event->type() == QEvent::KeyPress
        && showHelpOnF1(m_pf.help, *this, static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::event(event);
}

void ModalWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself follow the same table, so Esc never closes it past
    // the return question.
    if (!handleKeyRefusingWithoutMemory(this, event))
        QDialog::keyPressEvent(event);
}
