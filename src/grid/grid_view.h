#pragma once

#include <vector>

#include <QTableView>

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
};
