#pragma once

class QFrame;
class QListView;
class QPushButton;
class QWidget;
class WorkListModel;

// What the restructuring windows share: a panel of fixed buttons across the top and a list
// that fills the rest of the window.

// A panel button of width x 25 at its place. Enter belongs to the window's own key table,
// never to a default button.
QPushButton *panelButton(QWidget *panel, const char *name, const char *caption, int left,
                         int top, int width = 100);

// The button panel, 50 pixels high, and below it the list over model; both laid into window.
QFrame *buttonPanel(QWidget &window);
QListView *workList(QWidget &window, WorkListModel *model);

// The selected entry of the list, -1 when none; selecting makes the entry current and brings
// it into sight (a row that is no entry clears the selection).
int selectedRow(const QListView *list);
void selectRow(QListView *list, int row);
