#pragma once

#include <vector>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QAbstractItemView;
class QListView;

// The line lists of the program (the main window's list and the restructuring windows'
// lists) share one set-up and one way to select a line: one row of text a line, all rows of
// one height, so that the view lays out thousands of lines without measuring each one.

// The list over model, its rows drawn by delegate, in the UI font of fontPixels: rows of
// uniform height, one row selectable at a time, nothing editable in place, a horizontal
// scroll bar when a line is wider than the view, black text.
void setUpLineList(QListView &list, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                   int fontPixels);

// The rows the list shows, drawn off the screen in the UI font of fontPixels, so that a window
// that shows the same lines in that font finds their glyphs rasterized and cached already.
void drawShownRowsAhead(const QListView &list, int fontPixels);

// The selected row of a line list, -1 when none.
int selectedRow(const QListView &list);

// Lets the user select several rows (Shift+click, Shift+arrows, Ctrl+click with
// ExtendedSelection; one block of rows with ContiguousSelection).
void allowSeveralRows(QListView &list, bool contiguous);

// The line that commands work on in a list of several selected rows: the current row (the
// one with the focus) while any row is selected, -1 when none is.
int focusedRow(const QListView &list);

// The selected rows in ascending order.
std::vector<int> selectedRows(const QListView &list);

// Whether selecting a row scrolls the list to bring it into sight: to the nearest edge, to the
// middle of the list when it was out of sight (what a find or a jump shows), or not at all.
enum class RowSight { Scroll, Centre, Keep };

// Row alone selected and made current; a row that is no row of the list's model clears the
// selection instead, leaving the current row as it is.
void selectRow(QListView &list, int row, RowSight sight = RowSight::Scroll);

// Whether the row (of column 0) lies wholly within the height of the view's viewport.
bool rowInSight(const QAbstractItemView &view, int row);
