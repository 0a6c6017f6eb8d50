#pragma once

#include "ui/byte_line_edit.h"

class QFocusEvent;
class QKeyEvent;

// The byte field that edits one cell of the grid in place, laid over the cell. Enter asks
// for the text to be written, Esc gives it up; every other key stays in the field (the
// arrows and Page keys move nothing in the grid behind it, and no command of the window is
// reached by its shortcut while the cell is edited), F1 aside, which opens the help. Tab and
// Shift+Tab, and the focus going to another control (a click elsewhere, a command), ask to
// leave the cell, which writes it as Enter does; a message box, a menu or another window
// over the window leaves it open.
class GridCellEditor : public ByteLineEdit {
    Q_OBJECT
public:
    explicit GridCellEditor(QWidget *parent = nullptr);

signals:
    void commitRequested();
    void cancelRequested();
    // Tab (step 1) or Shift+Tab (step -1): the cell is left for its neighbour in the row. The
    // focus is still in the field.
    void stepRequested(int step);
    // Another control took the focus, for that reason: the cell is left.
    void focusLeft(Qt::FocusReason reason);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
