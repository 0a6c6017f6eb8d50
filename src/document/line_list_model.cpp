#include "document/line_list_model.h"

#include <QSize>

#include "platform/codec.h"

LineListModel::LineListModel(QObject *parent)
    : QAbstractListModel(parent), m_lines(std::make_shared<const TextLines>())
{
}

void LineListModel::setLines(std::shared_ptr<const TextLines> lines)
{
    beginResetModel();
    m_lines = lines ? std::move(lines) : std::make_shared<const TextLines>();
    endResetModel();
}

void LineListModel::setLines(const TextLines &lines)
{
    setLines(std::make_shared<const TextLines>(lines));
}

void LineListModel::setLineWidth(int px)
{
    m_lineWidth = px;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines->size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString text = cp932::decode(m_lines->line(static_cast<std::size_t>(index.row())));
        text.replace(QChar(u'\n'), QChar(kLineFeedMark));
        return text;
    }
    case Qt::AccessibleTextRole:
        return cp932::decode(m_lines->line(static_cast<std::size_t>(index.row())));
    case Qt::SizeHintRole:
        return QSize(m_lineWidth, 18);
    default:
        return {};
    }
}
