#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QPoint>

#include "core/grid_fill.h"

// The grid's cells, addressed as the grid's own rows and columns: row 0 and column 0 are the
// fixed ones, shown as the view's headers, so model row r - 1 / column c - 1 is grid cell
// (c, r). Cells are CP932 bytes, answered from the fill's snapshot of the lines and decoded
// only when drawn.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    // Grid geometry, fixed row and column included.
    void setTable(GridTable table, int columnCount, int rowCount);
    void setGeometry(int columnCount, int rowCount);
    int gridColumnCount() const { return m_columns; }
    int gridRowCount() const { return m_rows; }
    // Cell (col, row) of the grid, empty when never written.
    std::string cell(int col, int row) const;
    // The fill's table the cells come from.
    const GridTable &table() const { return m_table; }
    // The item of cell (col, row) as a view into the line it came from (for col >= 1).
    std::string_view item(int col, int row) const { return m_table.item(col, row); }
    // The line the fill saw for grid row r is line r - 1 of this snapshot.
    const std::shared_ptr<const TextLines> &lines() const { return m_table.lines; }
    // The text a find found in cell (col, row) (characters [begin, begin + length) of the
    // cell's text), given under kFoundTextRole; a row of 0 or less marks none. A new table
    // marks none.
    void setFound(int col, int row, int begin, int length);
    // Line i (grid row i + 1), a line that passes the line check, as lines (the document
    // after the change) holds it; the other rows stay, and only its row is told changed (the
    // fixed row too, for the header line).
    void replaceLine(int i, std::shared_ptr<const TextLines> lines);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    GridTable m_table;
    QModelIndex m_foundAt;
    QPoint m_found;
    int m_columns = 5;
    int m_rows = 5;
};
