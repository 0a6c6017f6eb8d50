#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "core/grid_fill.h"
#include "ui/found_text.h"

// The grid's cells, addressed as the grid's own rows and columns: row 0 and column 0 are the
// fixed ones, shown as the view's headers, so model row r - 1 / column c - 1 is grid cell
// (r, c). Cells are CP932 bytes, answered from the fill's snapshot of the lines and decoded
// only when drawn.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The text a find found in the cell (a FoundRange); nothing in any other cell.
        FoundTextRole = Qt::UserRole + 1,
    };

    explicit GridModel(QObject *parent = nullptr);

    // Grid geometry, fixed row and column included.
    void setTable(GridTable table, int rowCount, int columnCount);
    void setGeometry(int rowCount, int columnCount);
    int gridColumnCount() const { return m_columns; }
    int gridRowCount() const { return m_rows; }
    // Cell (row, column) of the grid, empty when never written.
    std::string cell(int row, int column) const;
    // The fill's table the cells come from.
    const GridTable &table() const { return m_table; }
    // The item of cell (row, column) as a view into the line it came from (for column >= 1).
    std::string_view item(int row, int column) const { return m_table.item(column, row); }
    // The line the fill saw for grid row r is line r - 1 of this snapshot.
    const std::shared_ptr<const TextLines> &lines() const { return m_table.lines; }
    // The text a find found in cell (row, column), given under FoundTextRole; a row of 0 or
    // less marks none. A new table marks none.
    void setFound(int row, int column, FoundRange found);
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
    FoundRange m_found;
    int m_columns = 5;
    int m_rows = 5;
};
