#pragma once

#include <QElapsedTimer>

#include "platform/services.h"

// Milliseconds of a monotonic clock, and the processing of pending window messages.
class QtClock : public Clock {
public:
    QtClock();
    std::int64_t ticks() override;
    void processEvents() override;

private:
    QElapsedTimer m_timer;
};
