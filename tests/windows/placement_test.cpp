// The placement of a window that must leave a row of another window in sight: below the row
// when it fits there, above it when it fits there, else shortened to the larger part.
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include "ui/placement.h"

namespace {

struct ClearCase {
    const char *name;
    QRect area;
    QSize frame;
    int minHeight;
    QRect row;
    QRect placed;
    bool rowInSight; // false only where even the least height fits on neither side
};

// A 620 x 300 window with a frame of 8 x 34 (628 x 334), rows 19 high.
const ClearCase kClearCases[] = {
    {"row high on 1024x768: at the bottom",
     {0, 0, 1024, 768},
     {628, 334},
     120,
     {100, 200, 800, 19},
     {198, 434, 628, 334},
     true},
    {"row just clear of the bottom place",
     {0, 0, 1024, 768},
     {628, 334},
     120,
     {100, 415, 800, 19},
     {198, 434, 628, 334},
     true},
    {"row one pixel lower: at the top",
     {0, 0, 1024, 768},
     {628, 334},
     120,
     {100, 416, 800, 19},
     {198, 0, 628, 334},
     true},
    {"row low on 1024x768: at the top",
     {0, 0, 1024, 768},
     {628, 334},
     120,
     {100, 600, 800, 19},
     {198, 0, 628, 334},
     true},
    // 1920 x 1080 at a scale of 2, a panel of 24 at the top.
    {"scale 2, row in the middle: shortened below",
     {0, 24, 960, 516},
     {628, 334},
     120,
     {0, 270, 960, 19},
     {166, 289, 628, 251},
     true},
    {"scale 2, row lower: shortened above",
     {0, 24, 960, 516},
     {628, 334},
     120,
     {0, 300, 960, 19},
     {166, 24, 628, 276},
     true},
    {"scale 2, row near the top: whole below",
     {0, 24, 960, 516},
     {628, 334},
     120,
     {0, 60, 960, 19},
     {166, 206, 628, 334},
     true},
    {"scale 2, row near the bottom: whole above",
     {0, 24, 960, 516},
     {628, 334},
     120,
     {0, 500, 960, 19},
     {166, 24, 628, 334},
     true},
    // 1366 x 768 at a scale of 2 with a panel: narrower than the window.
    {"683x357: as wide as the area",
     {0, 27, 683, 357},
     {700, 334},
     120,
     {0, 100, 683, 19},
     {0, 119, 683, 265},
     true},
    {"too short for the least height either side: covers the row",
     {0, 0, 640, 200},
     {628, 334},
     120,
     {0, 90, 640, 19},
     {6, 80, 628, 120},
     false},
    {"no row: at the bottom", {0, 0, 1024, 768}, {628, 334}, 120, {}, {198, 434, 628, 334}, true},
    {"row below the area: at the bottom",
     {0, 0, 1024, 768},
     {628, 334},
     120,
     {0, 900, 800, 19},
     {198, 434, 628, 334},
     true},
    {"row partly above the area: below it",
     {0, 24, 1024, 744},
     {628, 334},
     120,
     {0, 10, 800, 19},
     {198, 434, 628, 334},
     true},
    {"taller than the area, no row: as tall as the area",
     {0, 0, 1024, 300},
     {628, 334},
     120,
     {},
     {198, 0, 628, 300},
     true},
    {"area off the origin (a second screen)",
     {1920, 0, 1280, 1024},
     {628, 334},
     120,
     {1920, 800, 1280, 19},
     {2246, 0, 628, 334},
     true},
};

TEST(FrameClearOfRow, BelowAboveOrShortenedAndAlwaysOnTheArea)
{
    for (const ClearCase &c : kClearCases) {
        SCOPED_TRACE(c.name);
        const QRect placed = frameClearOfRow(c.area, c.frame, c.minHeight, c.row);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(c.area.contains(placed));
        EXPECT_EQ(placed.intersects(c.row), !c.rowInSight);
    }
}

} // namespace
