#pragma once

#include <QFont>
#include <Qt>

#include "core/document_state.h"
#include "core/messages.h"

class HelpViewer;
class QAbstractItemView;
class QDialog;
class QEvent;
class QKeyEvent;
class QObject;
class QPushButton;
class QRect;
class QString;
class QWidget;

// What every window of the program shares in its look and its keys.

// The desktop's UI font at the given pixel size, with a Japanese font behind it so that
// item names and texts never show as boxes.
QFont uiFont(int pixelSize);

// Text drawn black, whatever the desktop's palette holds: the line lists and the zoom
// window's text show it so.
void useBlackText(QWidget &widget);

// A list or grid is not redrawn when its window becomes active or inactive while its palette
// is the same in both states (the Fusion palette): an item view repaints its whole viewport at
// every activation, so a window opened over it, and the view in that window, would be painted
// twice for one picture. The focus frame of the current item follows the focus events, which
// go on as before.
void keepPaintAtActivation(QAbstractItemView &view);

// The modifier keys held during a key press; the keypad flag is no key the user holds.
Qt::KeyboardModifiers heldModifiers(const QKeyEvent *event);

// Ctrl+[ with no other modifier: the maximise / restore key of every window.
bool isMaximiseKey(const QKeyEvent *event);

// Maximises a window in the normal state, otherwise brings it back to the normal state.
void toggleMaximised(QWidget &window);

// Esc in a working window: true when it may close, after the return question when the
// user asked for confirmations.
bool mayReturnToList(const DocumentState &st, Messages &msgs);

// The two keys every working window shares: Esc closes it (as a cancel) after the return
// question when the user asked for confirmations, Ctrl+[ maximises or restores it. True when
// the key was one of them.
bool commonWindowKey(QDialog &window, const QKeyEvent *event, const DocumentState &st,
                     Messages &msgs);

// The help document, and its section (an anchor name) that tells of the window of that
// objectName ("TForm1" the main window, "Form2" the record window …); the index for any other.
inline constexpr const char *kHelpFile = "CELDO.HLP";
const char *helpSectionOf(const QString &windowName);

// F1 with no modifier opens the help at the section of window, the one the key was pressed
// in. True when the key was F1.
bool showHelpOnF1(HelpViewer &help, const QWidget &window, const QKeyEvent *event);

// The key press of an event on one of the window's own controls (not on the window itself),
// so that the window's keys work wherever the focus stands; null for any other event.
QKeyEvent *controlKeyPress(const QWidget &window, QObject *watched, QEvent *event);

// A button of a window at its place. Enter belongs to the window's own key table, never to a
// default button, so no button of the program is a default one.
QPushButton *windowButton(QWidget *parent, const char *name, const QString &caption,
                          const QRect &geometry);
