/*
 * Serves a list view with one row per stored line, decoding CP932 to Unicode only when a role asks
 * for the text. New lines replace the old ones inside a model reset, which makes an attached view
 * drop its selection.
 */
#include "restructure/work_lines_model.h"

#include <QSize>

#include "platform/codec.h"

WorkLinesModel::WorkLinesModel(QObject *parent) : QAbstractListModel(parent) {}

void WorkLinesModel::setLines(std::vector<std::string> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int WorkLinesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant WorkLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_lines.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cp932::decode(m_lines[static_cast<std::size_t>(index.row())]);
    case Qt::SizeHintRole:
        return QSize(m_lineWidth, 18);
    default:
        return {};
    }
}
