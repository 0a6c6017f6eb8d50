#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/services.h"

class QEvent;

// Milliseconds of a monotonic clock, and the processing of pending window messages.
//
// Messages are processed without user input: the window system's input stays queued
// (QEventLoop::ExcludeUserInputEvents), and between holdInput and releaseInput the input
// that reaches an object all the same (posted, or sent through the application) is kept in
// order and posted again on release, so that a key or click made during a wait is delivered
// by the main event loop once the work that follows the wait is done. Paints, timers and
// captions go on.
class QtEventPump : public EventPump {
public:
    QtEventPump();
    ~QtEventPump() override;
    std::int64_t ticks() override;
    void holdInput() override;
    void releaseInput() override;
    void processEvents() override;
    void waitForEvents(std::int64_t ms) override;
    bool flushDisplay() override;

private:
    class InputHold;
    QElapsedTimer m_timer;
    std::unique_ptr<QTimer> m_wake; // ends a wait that no message ends
    std::unique_ptr<InputHold> m_hold;
};
