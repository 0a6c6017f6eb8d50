#include "document/line_list_model.h"

#include <QSize>

#include "platform/codec.h"

LineListModel::LineListModel(QObject *parent) : QAbstractListModel(parent) {}

void LineListModel::setLines(const std::vector<std::string> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void LineListModel::setLineWidth(int px)
{
    m_lineWidth = px;
    if (!m_lines.empty())
        emit dataChanged(index(0), index(static_cast<int>(m_lines.size()) - 1), {Qt::SizeHintRole});
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_lines.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cp932::decode(m_lines[index.row()]);
    case Qt::SizeHintRole:
        return QSize(m_lineWidth, 18);
    default:
        return {};
    }
}
