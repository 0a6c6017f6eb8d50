#include "platform/qt_event_pump.h"

#include <algorithm>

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
// ever sleeping.
class QtEventPump::InputHold : public QObject {
public:
    void begin()
    {
        if (m_on)
            return;
        m_on = true;
        QCoreApplication::instance()->installEventFilter(this);
    }
    void end()
    {
        if (!m_on)
            return;
        m_on = false;
        QCoreApplication::instance()->removeEventFilter(this);
        std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
        held.swap(m_held);
        for (auto &[target, event] : held) {
            if (target)
                QCoreApplication::postEvent(target, event.release());
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        m_held.emplace_back(watched, event->clone());
        return true;
    }

private:
    bool m_on = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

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
    m_hold->begin();
}

void QtEventPump::releaseInput()
{
    m_hold->end();
    wakeForHeldInput();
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
