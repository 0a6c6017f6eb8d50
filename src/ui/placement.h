#pragma once

#include "core/document_state.h"
#include "platform/services.h"

class QRect;
class QSize;
class QWidget;

// Places a window as window number n: its remembered place when that is kept and complete,
// otherwise centred on the screen with its own size (at most the available area's).
// A remembered place whose title bar lies wholly outside the screen is centred instead,
// keeping its size (at most the screen's). A window closed maximised (placementMaximized) opens
// maximised over that place when its place is kept, in the normal state otherwise.
void placeWindow(QWidget &w, int n, const DocumentState &st, const ScreenInfo &screen);
// True when a window at left, top and width wide has no part of its title bar on the screen.
bool titleBarOffScreen(int left, int top, int width, const QSize &screen);
// Centres a window on the screen with its own size.
void centreWindow(QWidget &w, const ScreenInfo &screen);
// Keeps a window on the screen's available area: a window larger than the area is made as
// large as the area (its frame included), and one that sticks out is moved onto it, so that
// its title bar and its bottom can always be reached. Both placements end with it.
void keepOnScreen(QWidget &w, const ScreenInfo &screen);
// Stores where a window stands into the placement record of window n, but only while the
// window is in the normal state; a maximised or minimised window keeps the earlier place.
// Whether it was maximised goes into placementMaximized (a minimised window leaves it as it was).
void recordPlacement(DocumentState &st, int n, const QWidget &w);

// The frame of a window that must leave a row of another window in sight (keep, in screen
// coordinates; empty when there is none to keep): the frame (its wanted size, at most the
// area's) centred across the area and set against the area's bottom when it fits below the
// row, against its top when it fits above; otherwise as tall as the larger of the two parts
// (but no less than minHeight) and set against that part's edge. A window at its least height
// that fits neither part covers the row; nothing else does.
QRect frameClearOfRow(const QRect &area, const QSize &frame, int minHeight, const QRect &keep);
// Places and sizes w by frameClearOfRow in the screen's available area, wanting the window
// size wanted (its frame added) and no less than its own minimum height.
void placeClearOfRow(QWidget &w, const ScreenInfo &screen, const QSize &wanted, const QRect &keep);
