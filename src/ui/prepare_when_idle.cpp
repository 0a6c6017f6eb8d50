#include "ui/prepare_when_idle.h"

#include <new>

#include <QEvent>
#include <QWidget>

#include "platform/address_space.h"

PrepareWhenIdle::PrepareWhenIdle(QWidget &watched, std::vector<std::function<void()>> steps,
                                 std::function<void()> beforeEachStep)
    : QObject(&watched), m_steps(std::move(steps)), m_beforeEachStep(std::move(beforeEachStep))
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
    // The index moves before the step runs, so that a step which processes events (and with
    // them a timeout of this timer) never runs twice.
    const std::size_t step = m_next++;
    try {
        if (m_beforeEachStep)
            m_beforeEachStep();
        if (addressSpaceRoom(kRoomBytes))
            m_steps[step]();
    } catch (const std::bad_alloc &) {
        // Work done ahead only: what it did not do is done when it is needed.
    }
    if (!done())
        m_timer.start(0);
}
