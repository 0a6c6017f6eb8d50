/*
 * Presents one of three sources as rows: the window's WorkList, a TextLines snapshot of the
 * model's own, or a TextLines edited elsewhere. reload, showLines and editLines switch the source
 * inside a model reset, and rowCount and data pick it by the same test, m_edited first. While a
 * source is being edited, the row notifications keep the view in step without a reset.
 */
#include "restructure/work_list_model.h"

#include <QSize>

#include "platform/codec.h"

WorkListModel::WorkListModel(std::vector<std::string> &work, QObject *parent)
    : QAbstractListModel(parent), m_work(work)
{
}

void WorkListModel::reload()
{
    beginResetModel();
    m_showsLines = false;
    m_edited = nullptr;
    m_lines.clear();
    endResetModel();
}

void WorkListModel::editLines(const TextLines &lines)
{
    beginResetModel();
    m_showsLines = false;
    // Only the address is kept: lines must outlive this use and stay in place until reload or
    // showLines drops the pointer.
    m_edited = &lines;
    m_lines.clear();
    endResetModel();
}

void WorkListModel::showLines(const TextLines &lines)
{
    beginResetModel();
    m_showsLines = true;
    m_edited = nullptr;
    m_lines = lines;
    endResetModel();
}

int WorkListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_edited)
        return static_cast<int>(m_edited->size());
    return static_cast<int>(m_showsLines ? m_lines.size() : m_work.size());
}

QVariant WorkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (m_edited)
            return cp932::decode(m_edited->line(row));
        return cp932::decode(m_showsLines ? m_lines.line(row) : std::string_view(m_work[row]));
    case Qt::SizeHintRole:
        return QSize(m_lineWidth, 18);
    default:
        return {};
    }
}

void WorkListModel::beginInsert(int row)
{
    // Qt needs this before the entry goes in, and endInsert once it is there, so that rowCount
    // matches what was announced.
    beginInsertRows(QModelIndex(), row, row);
}

void WorkListModel::endInsert()
{
    endInsertRows();
}

void WorkListModel::beginRemove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
}

void WorkListModel::endRemove()
{
    endRemoveRows();
}

void WorkListModel::exchanged(int a, int b)
{
    // Two separate signals: exchanging rows 2 and 9 leaves rows 3 to 8 unannounced, where a single
    // range would take them in.
    const QModelIndex ia = index(a), ib = index(b);
    emit dataChanged(ia, ia, {Qt::DisplayRole, Qt::AccessibleTextRole});
    emit dataChanged(ib, ib, {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void WorkListModel::beginInsertBlock(int first, int last)
{
    // Both ends count: 5 to 7 announces three rows. endInsert closes a block as it does a single
    // row.
    beginInsertRows(QModelIndex(), first, last);
}

void WorkListModel::beginRemoveBlock(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
}

void WorkListModel::changed(int first, int last)
{
    emit dataChanged(index(first), index(last), {Qt::DisplayRole, Qt::AccessibleTextRole});
}
