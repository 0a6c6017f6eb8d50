#include "platform/qt_event_pump.h"

#include <algorithm>
#include <deque>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#ifdef CELDO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

constexpr QEventLoop::ProcessEventsFlags kNoInput = QEventLoop::ExcludeUserInputEvents;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

#ifdef CELDO_HAVE_XCB
// The connection to the X server when the program runs on X11 and the connection has no
// error; null otherwise.
xcb_connection_t *soundX11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}
#endif

// One request answered by the X server: everything sent before it has been taken in.
void roundTripToDisplay()
{
#ifdef CELDO_HAVE_XCB
    xcb_connection_t *c = soundX11Connection();
    if (!c)
        return;
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

// The window system's input held back by ExcludeUserInputEvents stays in Qt's queue of X
// events, and that queue is read again only when another X event comes: a click with no move
// after it would wait for the next one. A change of a property of one of our windows (an
// empty one of our own) makes the X server send us an event, and the input behind it is
// delivered with it.
void wakeForHeldInput()
{
#ifdef CELDO_HAVE_XCB
    xcb_connection_t *c = soundX11Connection();
    if (!c)
        return;
    xcb_window_t window = 0;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->handle()) {
            window = static_cast<xcb_window_t>(w->winId());
            break;
        }
    }
    if (window == 0)
        return;
    static xcb_atom_t wake = 0;
    if (wake == 0) {
        const char name[] = "_CELDO_WAKE";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (!reply)
            return;
        wake = reply->atom;
        free(reply);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wake, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(c);
#endif
}

} // namespace

// An application-wide event filter that keeps the user input it sees while it is installed
// and posts copies of it again, in the order it came, when it is removed. The copies stay
// held for the whole wait: posted again at each processing they would keep the loop from
// ever sleeping. While a modal box is open (InputHoldSuspension) the filter is out, so that
// the box takes its keys and clicks, and comes back when the box has closed.
class QtEventPump::InputHold : public QObject {
public:
    ~InputHold() override { std::erase(on(), this); }
    void begin()
    {
        if (m_on)
            return;
        m_on = true;
        on().push_back(this);
        if (suspensions() == 0)
            install(true);
    }
    void end()
    {
        if (!m_on)
            return;
        m_on = false;
        std::erase(on(), this);
        install(false);
        std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
        held.swap(m_held);
        for (auto &[target, event] : held) {
            if (target)
                QCoreApplication::postEvent(target, event.release());
        }
    }
    static void suspend()
    {
        if (suspensions()++ == 0)
            for (InputHold *h : on())
                h->install(false);
    }
    static void resume()
    {
        if (--suspensions() == 0)
            for (InputHold *h : on())
                h->install(true);
    }
    static bool suspended() { return suspensions() > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        m_held.emplace_back(watched, event->clone());
        return true;
    }

private:
    // The holds that are on, in every pump of the process, and the boxes open over them.
    static std::vector<InputHold *> &on()
    {
        static std::vector<InputHold *> holds;
        return holds;
    }
    static int &suspensions()
    {
        static int count = 0;
        return count;
    }
    void install(bool yes)
    {
        if (yes == m_installed)
            return;
        m_installed = yes;
        if (yes)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }

    bool m_on = false;
    bool m_installed = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

InputHoldSuspension::InputHoldSuspension()
{
    QtEventPump::InputHold::suspend();
}

InputHoldSuspension::~InputHoldSuspension()
{
    QtEventPump::InputHold::resume();
}

QtEventPump::QtEventPump() : m_hold(std::make_unique<InputHold>())
{
    m_timer.start();
}

QtEventPump::~QtEventPump() = default;

std::int64_t QtEventPump::ticks()
{
    return m_timer.elapsed();
}

void QtEventPump::holdInput()
{
    if (m_holds++ == 0)
        m_hold->begin();
}

void QtEventPump::releaseInput()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    m_hold->end();
    wakeForHeldInput();
    // Posted after the input held by the filter: that input reaches its widgets first.
    if (!m_deferred.empty())
        QMetaObject::invokeMethod(
            m_hold.get(), [this] { runDeferred(); }, Qt::QueuedConnection);
}

bool QtEventPump::inputHeld() const
{
    return m_holds > 0 && !InputHold::suspended();
}

void QtEventPump::runWhenInputFree(std::function<void()> work)
{
    if (inputHeld())
        m_deferred.push_back(std::move(work));
    else
        work();
}

void QtEventPump::runDeferred()
{
    // A hold begun since posts this again when it ends.
    if (inputHeld() || m_deferred.empty())
        return;
    // The input the window system kept back during the hold is delivered first, so that a
    // key pressed during the wait goes where it was aimed and answers no box the user has
    // not seen yet.
    roundTripToDisplay();
    QCoreApplication::processEvents();
    std::deque<std::function<void()>> works;
    works.swap(m_deferred);
    while (!works.empty()) {
        if (inputHeld()) {
            // Held again by what the last work did: the rest waits for that hold's end.
            m_deferred.insert(m_deferred.begin(), works.begin(), works.end());
            return;
        }
        const std::function<void()> work = std::move(works.front());
        works.pop_front();
        work();
    }
}

void QtEventPump::processEvents()
{
    QCoreApplication::processEvents(kNoInput);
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
    QCoreApplication::processEvents(kNoInput | QEventLoop::WaitForMoreEvents);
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
    // Processes what is pending (the paints send their requests to the display), waits for
    // the display's answer to one request (a round trip on X11), then delivers what came
    // back; user input stays held throughout (QGuiApplication::sync would deliver it).
    QCoreApplication::processEvents(kNoInput);
    roundTripToDisplay();
    QCoreApplication::processEvents(kNoInput);
    return onScreen;
}
