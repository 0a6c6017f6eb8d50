#include "grid/grid_model.h"

#include <algorithm>

#include "platform/codec.h"

namespace {
const std::string kEmpty;
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setTable(GridTable table, int columnCount, int rowCount)
{
    beginResetModel();
    m_cells = std::move(table.rows);
    m_columns = std::max(1, columnCount);
    m_rows = std::max(1, rowCount);
    endResetModel();
}

void GridModel::setGeometry(int columnCount, int rowCount)
{
    beginResetModel();
    m_columns = std::max(1, columnCount);
    m_rows = std::max(1, rowCount);
    endResetModel();
}

const std::string &GridModel::cell(int col, int row) const
{
    if (row < 0 || row >= static_cast<int>(m_cells.size()))
        return kEmpty;
    const auto &r = m_cells[row];
    if (col < 0 || col >= static_cast<int>(r.size()))
        return kEmpty;
    return r[col];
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
        return cp932::decode(cell(index.column() + 1, index.row() + 1));
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return cp932::decode(cell(section + 1, 0));
    return cp932::decode(cell(0, section + 1));
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // cells are for reading only
}
