#pragma once

#include <deque>
#include <functional>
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
// captions go on. Work that must not run while input is held (it would open a box that takes
// no key) waits for the hold's end (runWhenInputFree).
class QtEventPump : public EventPump {
public:
    QtEventPump();
    ~QtEventPump() override;
    std::int64_t ticks() override;
    void holdInput() override;
    void releaseInput() override;
    bool inputHeld() const override;
    void runWhenInputFree(std::function<void()> work) override;
    void processEvents() override;
    void waitForEvents(std::int64_t ms) override;
    bool flushDisplay() override;

private:
    friend class InputHoldSuspension;
    class InputHold;
    // Runs the work deferred during the hold, from the event loop once it has ended.
    void runDeferred();
    QElapsedTimer m_timer;
    std::unique_ptr<QTimer> m_wake; // ends a wait that no message ends
    std::unique_ptr<InputHold> m_hold;
    int m_holds = 0; // holds begun and not yet released
    std::deque<std::function<void()>> m_deferred;
};

// While it lives, the user input that any pump of the process holds is let through: a
// modal box or window opened during a wait (QtMessages, QtDialogRunner) takes its keys and
// clicks. The hold goes on when it ends; the input held before stays held.
class InputHoldSuspension {
public:
    InputHoldSuspension();
    ~InputHoldSuspension();
    InputHoldSuspension(const InputHoldSuspension &) = delete;
    InputHoldSuspension &operator=(const InputHoldSuspension &) = delete;
};
