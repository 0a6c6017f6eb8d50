#include "ui/placement.h"

#include "platform/window_fit.h"

#include <algorithm>
#include <cstdint>

#include <QMargins>
#include <QRect>
#include <QWidget>

void keepOnScreen(QWidget &w, const ScreenInfo &screen)
{
    fitWindowInArea(w, screen.available());
}

void centreWindow(QWidget &w, const ScreenInfo &screen)
{
    keepOnScreen(w, screen);
    const QSize s = screen.size();
    const auto left = static_cast<std::int16_t>(static_cast<std::int16_t>(s.width() - w.width())
                                                / 2);
    const auto top = static_cast<std::int16_t>(static_cast<std::int16_t>(s.height() - w.height())
                                               / 2);
    w.move(left, top);
    keepOnScreen(w, screen);
}

bool titleBarOffScreen(int left, int top, int width, const QSize &screen)
{
    // The strip the window is grabbed by: its top, as wide as the window.
    constexpr int kTitleBarHeight = 24;
    return left + width <= 0 || left >= screen.width() || top + kTitleBarHeight <= 0
           || top >= screen.height();
}

namespace {

void placeNormally(QWidget &w, int n, const DocumentState &st, const ScreenInfo &screen)
{
    if (st.placementKept[n] && st.placementLeft[n] != -1 && st.placementTop[n] != -1
        && st.placementWidth[n] != -1 && st.placementHeight[n] != -1) {
        // Used as stored: the user put it there. Only a window the user could not reach
        // with the mouse (a hand-edited or stale file: Left=-32768) is brought back to the
        // middle, with its size, as far as the screen holds it.
        if (titleBarOffScreen(st.placementLeft[n], st.placementTop[n], st.placementWidth[n],
                              screen.size())) {
            const QSize s = screen.size();
            w.resize(std::min<int>(st.placementWidth[n], s.width()),
                     std::min<int>(st.placementHeight[n], s.height()));
            centreWindow(w, screen);
            return;
        }
        w.resize(st.placementWidth[n], st.placementHeight[n]);
        w.move(st.placementLeft[n], st.placementTop[n]);
        keepOnScreen(w, screen);
        return;
    }
    centreWindow(w, screen);
}

} // namespace

void placeWindow(QWidget &w, int n, const DocumentState &st, const ScreenInfo &screen)
{
    // A window is reused from one opening to the next: one left maximised by the last opening
    // is placed in the normal state, then opens maximised over that place when its record
    // says it was closed so. The normal place is where it goes back to when restored.
    if (w.windowState() & Qt::WindowMaximized)
        w.setWindowState(w.windowState() & ~Qt::WindowMaximized);
    placeNormally(w, n, st, screen);
    if (st.placementKept[n] && st.placementMaximized[n])
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
}

void recordPlacement(DocumentState &st, int n, const QWidget &w)
{
    // A minimised window keeps the record as it was; a maximised one keeps the normal place
    // it had and notes that it was maximised.
    if (w.isMinimized() || w.isFullScreen())
        return;
    st.placementMaximized[n] = w.isMaximized();
    if (w.isMaximized())
        return;
    // The place is the frame's corner (what move() takes), the size the window's own.
    st.placementLeft[n] = static_cast<std::int16_t>(w.pos().x());
    st.placementTop[n] = static_cast<std::int16_t>(w.pos().y());
    st.placementWidth[n] = static_cast<std::int16_t>(w.width());
    st.placementHeight[n] = static_cast<std::int16_t>(w.height());
}

QRect frameClearOfRow(const QRect &area, const QSize &frame, int minHeight, const QRect &keep)
{
    const int width = std::min(frame.width(), area.width());
    const int left = area.left() + (area.width() - width) / 2;
    const int areaEnd = area.top() + area.height();
    int height = std::min(frame.height(), area.height());
    // Only the row's part within the area counts: a row off the area cannot be covered.
    const QRect row = keep
                      & QRect(area.left(), area.top(), std::max(1, area.width()), area.height());
    if (row.isEmpty())
        return QRect(left, areaEnd - height, width, height);
    const int above = row.top() - area.top();
    const int below = areaEnd - (row.top() + row.height());
    if (height <= below)
        return QRect(left, areaEnd - height, width, height);
    if (height <= above)
        return QRect(left, area.top(), width, height);
    const int room = std::max(above, below);
    height = std::min(area.height(), std::max(room, std::min(minHeight, height)));
    if (below >= above)
        return QRect(left, areaEnd - height, width, height);
    return QRect(left, area.top(), width, height);
}

void placeClearOfRow(QWidget &w, const ScreenInfo &screen, const QSize &wanted, const QRect &keep)
{
    const QMargins m = windowFrameMargins(w);
    const QSize edges(m.left() + m.right(), m.top() + m.bottom());
    const int least = std::max(w.minimumSize().height(), w.minimumSizeHint().height());
    const QRect frame = frameClearOfRow(screen.available(), wanted + edges, least + edges.height(),
                                        keep);
    w.resize(frame.size() - edges);
    // The frame's corner is what move() takes.
    w.move(frame.topLeft());
    keepOnScreen(w, screen);
}
