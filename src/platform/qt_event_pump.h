#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/services.h"

// Milliseconds of a monotonic clock, and the processing of pending window messages.
class QtEventPump : public EventPump {
public:
    QtEventPump();
    std::int64_t ticks() override;
    void processEvents() override;
    void waitForEvents(std::int64_t ms) override;
    bool flushDisplay() override;

private:
    QElapsedTimer m_timer;
    std::unique_ptr<QTimer> m_wake; // ends a wait that no message ends
};
