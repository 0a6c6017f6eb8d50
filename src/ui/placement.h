#pragma once

#include "core/document_state.h"
#include "platform/services.h"

class QSize;
class QWidget;

// Places a window as window number n: its remembered place when that is kept and complete,
// otherwise centred on the screen with its own size (at most the available area's).
// A remembered place whose title bar lies wholly outside the screen is centred instead,
// keeping its size (at most the screen's). A window closed maximised (PosMaximized) opens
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
// Whether it was maximised goes into PosMaximized (a minimised window leaves it as it was).
void recordPlacement(DocumentState &st, int n, const QWidget &w);
