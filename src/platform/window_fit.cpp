#include "platform/window_fit.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// Watches a window until its frame is known, then fits it once and goes.
class RefitWhenFramed : public QObject {
public:
    explicit RefitWhenFramed(QWidget &w) : QObject(&w), m_window(w) { w.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched == &m_window && (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show)
            && m_window.isVisible() && m_window.frameGeometry() != m_window.geometry()) {
            // Removed before the fit, because the resize and move made there cause events that
            // would come back into this filter.
            m_window.removeEventFilter(this);
            fitWindowInArea(m_window, availableAreaOf(&m_window));
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
};

} // namespace

QMargins windowFrameMargins(const QWidget &w)
{
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    if (w.testAttribute(Qt::WA_WState_Created) && outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return QMargins(4, 30, 4, 4);
}

void refitWhenFramed(QWidget &w)
{
    // The window is the filter's parent, so the filter goes with it if no frame ever appears.
    new RefitWhenFramed(w);
}

void limitWindowToArea(QWidget &w, const QRect &area)
{
    const QMargins m = windowFrameMargins(w);
    const int most = area.width() - m.left() - m.right();
    const int tallest = area.height() - m.top() - m.bottom();
    if (w.width() > most || w.height() > tallest)
        w.resize(std::min(w.width(), most), std::min(w.height(), tallest));
}

void fitWindowInArea(QWidget &w, const QRect &area)
{
    limitWindowToArea(w, area);
    const QMargins m = windowFrameMargins(w);
    // The frame's corner is what move() takes; a window that its own minimum keeps larger
    // than the area keeps its title bar on it.
    const int frameWidth = w.width() + m.left() + m.right();
    const int frameHeight = w.height() + m.top() + m.bottom();
    const int left = std::max(area.left(),
                              std::min(w.x(), area.left() + area.width() - frameWidth));
    const int top = std::max(area.top(), std::min(w.y(), area.top() + area.height() - frameHeight));
    if (left != w.x() || top != w.y())
        w.move(left, top);
}

QRect availableAreaOf(const QWidget *w)
{
    const QScreen *screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
