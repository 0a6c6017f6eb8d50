#pragma once

class QMargins;
class QRect;
class QWidget;

// The frame the window manager draws around w: its own once w has been shown, before that
// what the common desktops draw (a title bar and a thin border).
QMargins windowFrameMargins(const QWidget &w);

// Keeps a window within an area of the screen (the available area, without panels): a window
// larger than the area is made as large as the area, its frame included, and one that sticks
// out is moved onto it, so that its title bar and its bottom can always be reached. The frame
// is the window manager's once the window has been shown, before that what the common
// desktops draw (a title bar and a thin border).
void fitWindowInArea(QWidget &w, const QRect &area);

// The same size limit alone, for a window that the toolkit places itself when it is shown
// (a dialog centred on its parent, which Qt keeps on the screen).
void limitWindowToArea(QWidget &w, const QRect &area);

// The available area of the screen a window is on, or of the primary screen.
QRect availableAreaOf(const QWidget *w);

// Fits w into the available area of its screen again once the window manager has put its
// frame around it (the frame's size is known only then, and differs between desktops): once,
// at the first move or resize that shows the frame after w is shown.
void refitWhenFramed(QWidget &w);
