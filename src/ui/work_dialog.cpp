/*
 * Gives a dialog one key handler, FormKeyDown, reached through eventFilter for its controls and
 * through keyPressEvent for the window itself.
 */
#include "ui/work_dialog.h"

#include <QKeyEvent>

#include "ui/placement.h"
#include "ui/window_common.h"

WorkDialog::WorkDialog(DocumentState &st, Platform &pf, int windowNumber, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf), m_windowNumber(windowNumber)
{
}

bool WorkDialog::FormKeyDown(QKeyEvent *event)
{
    return commonWindowKey(*this, event, m_st, m_pf.messages);
}

void WorkDialog::done(int result)
{
    // However it closes, the place is remembered from the normal state only.
    if (isVisible())
        recordPlacement(m_st, m_windowNumber, *this);
    // Comes after the recording, because it hides the window and isVisible() would then be false.
    QDialog::done(result);
}

bool WorkDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A key left unused goes on to the control.
    if (QKeyEvent *key = controlKeyPress(*this, watched, event); key && FormKeyDown(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void WorkDialog::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}
