#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QObject>
#include <QTimer>

class QEvent;
class QWidget;

// Work done ahead of the user's first command while the program waits for it: once the
// watched widget has been painted for the first time, and a short while after (the window
// manager's own events and the repaints they bring go first), the steps run one at a time,
// each from its own timeout of a single-shot timer, so that the event loop runs between two
// steps and a key or a click that arrives meanwhile waits for one step at most. A step is
// something the user would otherwise wait for at a first opening (a dialog built, glyphs
// rasterized); it shows nothing.
//
// A step is left out when the address space has not kRoomBytes to spare (under ulimit -v:
// the memory it takes would fail inside Qt or a library it calls, which cannot recover from
// it), and a step whose memory fails all the same (std::bad_alloc) is left where it failed;
// the steps after it run as they would. beforeEachStep, when given, runs first each time (the
// journal of changes synced, so that nothing of the user's is left in memory alone while a
// step takes much of it).
class PrepareWhenIdle : public QObject {
public:
    // Steps run in the order given; the object stays alive as long as watched does.
    PrepareWhenIdle(QWidget &watched, std::vector<std::function<void()>> steps,
                    std::function<void()> beforeEachStep = {});

    // Whether every step has run.
    bool done() const { return m_next >= m_steps.size(); }

    // The pause after the first paint before the first step, in milliseconds.
    static constexpr int kFirstStepAfterMs = 40;
    // The address space a step needs to spare, in bytes: more than building the file dialog
    // takes with its threads.
    static constexpr std::size_t kRoomBytes = std::size_t{64} << 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runNext();

    std::vector<std::function<void()>> m_steps;
    std::function<void()> m_beforeEachStep;
    std::size_t m_next = 0;
    QTimer m_timer;
};
