#include "ui/prepare_when_idle.h"

#include <QEvent>
#include <QWidget>

PrepareWhenIdle::PrepareWhenIdle(QWidget &watched, std::vector<std::function<void()>> steps)
    : QObject(&watched), m_steps(std::move(steps))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PrepareWhenIdle::runNext);
    if (!done())
        watched.installEventFilter(this);
}

bool PrepareWhenIdle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        m_timer.start(kFirstStepAfterMs);
    }
    return false;
}

void PrepareWhenIdle::runNext()
{
    if (done())
        return;
    // The step may open nothing, but it may run a nested event loop of Qt's own (a style or
    // font first loaded); the index moves first so that a step never runs twice.
    const std::size_t step = m_next++;
    m_steps[step]();
    if (!done())
        m_timer.start(0);
}
