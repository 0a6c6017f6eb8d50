#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QTableView>

class GridCellEditor;
class GridModel;

// The grid control: a table view whose headers are the grid's fixed row and column, with
// the grid's own numbering of rows and columns (row 0 and column 0 fixed). The top-left
// cell shows the path of the file the grid holds.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(GridModel &model, QWidget *parent = nullptr);

    GridModel &gridModel() const { return m_model; }

    // The grid's current row (1 = the first row below the fixed one). A row set becomes the
    // current row in the current column, the one cell selected.
    int currentGridRow() const;
    void setCurrentGridRow(int row);
    // Cell (col, row) of the grid current and alone selected (col 0 or below: the current
    // column), scrolled to the middle of the grid when its row was out of sight: where a
    // find or a jump shows its line.
    void showGridCell(int col, int row);

    // What a copy takes: the lines (model rows) and the items (model columns) that hold a
    // selected cell, each in ascending order; with no cell selected, the current cell's.
    struct CellSpan {
        std::vector<int> lines;
        std::vector<int> items;
    };
    CellSpan selectedCells() const;

    int gridColumnWidth(int col) const;
    void setGridColumnWidth(int col, int width);
    void setAllColumnWidths(int width);
    std::vector<int> columnWidths() const;

    // ---- fitting the columns to their texts
    // The widest a fitted column becomes (the screen's width), asked at each fit; no limit
    // without one.
    void setFitLimit(std::function<int()> limit) { m_fitLimit = std::move(limit); }
    // The width column col needs to show every cell of it in the rows in view, and its cell
    // of the fixed row, whole (column 0: the lines' numbers in view), at most the limit.
    int fittedWidth(int col) const;
    void fitColumn(int col);
    void fitAllColumns();

    // ---- the cell edit
    // The byte field over the cell of model index cell, holding bytes, at most maxBytes long;
    // it takes the focus. The grid's cells stay read-only: only this field edits, and only
    // through the main window, which writes what it hands over.
    void openCellEditor(const QModelIndex &cell, const std::string &bytes, int maxBytes);
    // The field closed, the focus back in the grid (unless the user has just given it to
    // another control).
    void closeCellEditor();
    bool cellEditorOpen() const;
    // The user leaves the field for something outside it (a click anywhere else in the
    // window, a command): its text is written as Enter writes it. True when the field
    // closed; false when the owner kept it open (the line refused).
    bool leaveCellEditor();
    QModelIndex editedCell() const { return m_editedCell; }
    GridCellEditor *cellEditor() const { return m_cellEditor; }

signals:
    // Enter in the cell's field, or the cell left (Tab, Shift+Tab, a click elsewhere, the
    // focus given to another control): the owner writes the text and closes the field, or
    // keeps it open, with the focus, and says why.
    void cellCommitRequested();
    // The field was closed without a write (Esc, the grid refilled or hidden).
    void cellEditCancelled();
    // The field's text changed as it was typed.
    void cellTextEdited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The field kept over its cell when the grid scrolls or a column is resized.
    void placeCellEditor();
    void cancelCellEdit();
    // Tab and Shift+Tab in the field: written, the cursor goes to the cell beside it.
    void stepFromCellEditor(int step);
    // The focus went from the field to another control: written, or the field takes the
    // focus back and the click that moved it does nothing.
    void cellEditorFocusLeft(Qt::FocusReason reason);

    // Column 0 is the vertical header: its right edge is dragged as every column's is.
    bool columnZeroMouse(QEvent *event);
    // Model column and grid row made current, alone selected.
    void moveTo(int column, int row, bool centre);

    GridModel &m_model;
    QWidget *m_corner = nullptr;
    int m_currentRow = 1;
    int m_defaultWidth = 84;
    bool m_dragging = false; // column 0's edge is being dragged
    int m_dragOffset = 0;    // the pointer's distance from that edge when the drag began
    std::function<int()> m_fitLimit;
    GridCellEditor *m_cellEditor = nullptr;
    QPersistentModelIndex m_editedCell;
    // The field is being written after the focus left it: the focus stays where it went.
    bool m_focusGone = false;
    // The leave was refused as the focus left the field: the click that moved it goes no
    // further.
    bool m_swallowPress = false;
};
