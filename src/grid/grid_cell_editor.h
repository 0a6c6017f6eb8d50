#pragma once

#include "ui/byte_line_edit.h"

class QFocusEvent;
class QKeyEvent;

// The byte field that edits one cell of the grid in place, laid over the cell. Enter asks
// for the text to be written, Esc gives it up; every other key stays in the field (the
// arrows and Page keys move nothing in the grid behind it, and no command of the window is
// reached by its shortcut while the cell is edited), F1 aside, which opens the help. Taking
// the focus elsewhere with the mouse or Tab gives the edit up as Esc does; a message box over
// the window leaves it open.
class GridCellEditor : public ByteLineEdit {
    Q_OBJECT
public:
    explicit GridCellEditor(QWidget *parent = nullptr);

signals:
    void commitRequested();
    void cancelRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
