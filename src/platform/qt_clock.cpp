/*
 * Counts milliseconds from its construction and runs pending Qt events, user input included.
 */
#include "platform/qt_clock.h"

#include <QCoreApplication>

QtClock::QtClock()
{
    m_timer.start();
}

std::int64_t QtClock::ticks()
{
    return m_timer.elapsed();
}

void QtClock::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
