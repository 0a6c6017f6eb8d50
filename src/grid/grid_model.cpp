/*
 * Serves a snapshot table to the view, with grid row 0 and column 0 turned into headers. Model
 * coordinates are therefore one less than the grid's, and the conversion is made in data,
 * headerData and setFound. A new table or geometry resets the whole model, while replaceLine and
 * setFound signal just the cells they touch.
 */
#include "grid/grid_model.h"

#include <algorithm>
#include <utility>

#include "platform/codec.h"

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setTable(GridTable table, int rowCount, int columnCount)
{
    beginResetModel();
    // A plain index is not adjusted by a reset, so the old mark would land on whatever cell now
    // has its place.
    m_foundAt = QModelIndex();
    m_table = std::move(table);
    m_columns = std::max(1, columnCount);
    // At least the fixed row remains, so rowCount, which subtracts it, never goes below 0.
    m_rows = std::max(1, rowCount);
    endResetModel();
}

void GridModel::setGeometry(int rowCount, int columnCount)
{
    beginResetModel();
    m_foundAt = QModelIndex();
    m_columns = std::max(1, columnCount);
    m_rows = std::max(1, rowCount);
    endResetModel();
}

void GridModel::replaceLine(int i, std::shared_ptr<const TextLines> lines)
{
    if (i < 0)
        return;
    replaceGridLine(m_table, std::move(lines), static_cast<std::size_t>(i));
    // The table takes the line even when the geometry does not show it; only the signal is left
    // out. Line i is model row i.
    if (i < rowCount() && columnCount() > 0)
        emit dataChanged(index(i, 0), index(i, columnCount() - 1));
    if (i == 0 && columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

std::string GridModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_table.rowCount())
        return {};
    // Matches headerData: grid row 5 gives "4", as does section 4.
    if (column == 0)
        return row == 0 ? m_table.fileName : std::to_string(row - 1);
    return std::string(m_table.item(column, row));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows - 1;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns - 1;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return cp932::decode(m_table.item(index.column() + 1, index.row() + 1));
    if (role == FoundTextRole && index == m_foundAt)
        return QVariant::fromValue(m_found);
    return {};
}

void GridModel::setFound(int row, int column, FoundRange found)
{
    // Both members hold their new values before either signal goes out, as a view may ask for the
    // data while handling it.
    const QModelIndex old = std::exchange(m_foundAt, QModelIndex());
    if (row >= 1 && column >= 1)
        m_foundAt = index(row - 1, column - 1);
    m_found = found;
    if (old.isValid())
        emit dataChanged(old, old, {FoundTextRole});
    if (m_foundAt.isValid())
        emit dataChanged(m_foundAt, m_foundAt, {FoundTextRole});
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return cp932::decode(m_table.item(section + 1, 0));
    // Rows of the geometry beyond the table's end get no number.
    if (section + 1 < m_table.rowCount())
        return QString::number(section); // the line's index, as the fill writes it
    return QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // cells are for reading only
}
