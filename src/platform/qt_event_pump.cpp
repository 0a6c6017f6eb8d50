#include "platform/qt_event_pump.h"

#include <algorithm>

#include <QGuiApplication>
#include <QWindow>

QtEventPump::QtEventPump()
{
    m_timer.start();
}

std::int64_t QtEventPump::ticks()
{
    return m_timer.elapsed();
}

void QtEventPump::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::waitForEvents(std::int64_t ms)
{
    if (ms <= 0) {
        processEvents();
        return;
    }
    if (!m_wake) {
        m_wake = std::make_unique<QTimer>();
        m_wake->setSingleShot(true);
        m_wake->setTimerType(Qt::PreciseTimer);
    }
    // The timer's own event wakes the loop when nothing else does.
    m_wake->start(static_cast<int>(std::min<std::int64_t>(ms, 60000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_wake->stop();
}

bool QtEventPump::flushDisplay()
{
    bool shown = false;
    bool onScreen = true;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        // A minimised window draws no caption to wait for.
        if (!w->isVisible() || (w->windowStates() & Qt::WindowMinimized))
            continue;
        shown = true;
        onScreen = onScreen && w->isExposed();
    }
    if (!shown)
        return true;
    // Processes what is pending, sends every request to the display and waits for its answer
    // (a round trip on X11), then delivers what came back.
    QGuiApplication::sync();
    return onScreen;
}
