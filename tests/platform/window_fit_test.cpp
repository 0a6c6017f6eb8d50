/*
 * Gives two widgets that are never shown the same geometry, then passes one to fitWindowInArea and
 * the other to limitWindowToArea. Fitting is expected to shrink and move a window, limiting only
 * to shrink it.
 */
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/window_fit.h"

// Before a window is shown its frame is taken as a title bar of 30 and borders of 4 pixels.
TEST(WindowFit, AWindowIsKeptWithinTheAreaItsFrameIncluded)
{
    const QRect area(0, 0, 683, 384); // 1366 × 768 at scale 2
    struct {
        const char *name;
        QRect before;
        QRect fitted;
        QRect limited;
    } cases[] = {
        {"larger than the area", {47, 40, 636, 416}, {39, 0, 636, 350}, {47, 40, 636, 350}},
        {"out at the right and bottom",
         {600, 300, 200, 100},
         {475, 250, 200, 100},
         {600, 300, 200, 100}},
        {"out at the top left", {-50, -20, 200, 100}, {0, 0, 200, 100}, {-50, -20, 200, 100}},
        {"within", {10, 10, 200, 100}, {10, 10, 200, 100}, {10, 10, 200, 100}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget fitted, limited;
        for (QWidget *w : {&fitted, &limited}) {
            w->resize(c.before.size());
            w->move(c.before.topLeft());
        }
        fitWindowInArea(fitted, area);
        limitWindowToArea(limited, area);
        // pos() is the frame's corner but size() leaves the frame out: the first case expects
        // height 384 - 30 - 4 = 350 and x 683 - 636 - 8 = 39.
        EXPECT_EQ(QRect(fitted.pos(), fitted.size()), c.fitted);
        EXPECT_EQ(QRect(limited.pos(), limited.size()), c.limited);
    }
}
