#include "platform/qt_screen.h"

#include <QGuiApplication>
#include <QScreen>

QSize QtScreenInfo::size() const
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    // No screen at all (a display that went away): a common size, so that centring still
    // puts windows where they can be seen once a screen returns.
    return QSize(1024, 768);
}

QRect QtScreenInfo::available() const
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), size());
}
