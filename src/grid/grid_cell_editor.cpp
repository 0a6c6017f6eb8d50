#include "grid/grid_cell_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>

GridCellEditor::GridCellEditor(QWidget *parent) : ByteLineEdit(parent)
{
    setObjectName(QStringLiteral("GridCellEdit"));
    setFrame(true);
}

bool GridCellEditor::event(QEvent *event)
{
    // Keys with Ctrl or Alt come to the field as key presses instead of firing the window's
    // shortcuts: a command run in the middle of the edit would change what the cell stands
    // for. The field uses the keys of a line edit (Ctrl+Z, Ctrl+V …) and ignores the others.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    // Tab and Shift+Tab leave the cell for its neighbour in the row, as in a spreadsheet,
    // not for the next control of the window: the leave decides where the focus goes.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool back = key->key() == Qt::Key_Backtab
                              || (key->modifiers() & Qt::ShiftModifier);
            event->accept();
            emit stepRequested(back ? -1 : 1);
            return true;
        }
    }
    return ByteLineEdit::event(event);
}

void GridCellEditor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit commitRequested();
        event->accept();
        return;
    case Qt::Key_Escape:
        emit cancelRequested();
        event->accept();
        return;
    case Qt::Key_F1:
        event->ignore(); // on to the window, which opens the help
        return;
    default:
        ByteLineEdit::keyPressEvent(event);
        // A key the field has no use for goes no further: the grid behind it does not move.
        event->accept();
        return;
    }
}

void GridCellEditor::focusOutEvent(QFocusEvent *event)
{
    ByteLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        // A message box, a menu or another window over this one: back to the field after.
        break;
    default: // another control of the window took the focus
        emit focusLeft(event->reason());
        break;
    }
}
