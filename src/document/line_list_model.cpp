#include "document/line_list_model.h"

#include <algorithm>
#include <utility>

#include <QSize>

#include "platform/codec.h"

LineListModel::LineListModel(QObject *parent)
    : QAbstractListModel(parent), m_lines(std::make_shared<const TextLines>())
{
}

void LineListModel::setLines(std::shared_ptr<const TextLines> lines)
{
    std::shared_ptr<const TextLines> next = lines ? std::move(lines)
                                                  : std::make_shared<const TextLines>();
    const std::size_t n = next->size();
    setFound(-1, {});
    if (n != m_lines->size()) {
        beginResetModel();
        std::shared_ptr<const TextLines> old = std::exchange(m_lines, std::move(next));
        stampChangedRows(*old);
        endResetModel();
        return;
    }
    // As many rows as before: the rows stay, and only those that show other bytes now are
    // told so, which spares the view laying out ten thousand rows again.
    std::shared_ptr<const TextLines> old = std::exchange(m_lines, std::move(next));
    const auto [first, last] = stampChangedRows(*old);
    if (first <= last)
        emit dataChanged(index(first), index(last));
}

std::pair<int, int> LineListModel::stampChangedRows(const TextLines &old)
{
    // A save replaces the lines it changed and keeps the bytes of the others, so most rows are
    // told apart by where their bytes lie; a reload of the same file compares bytes.
    const std::size_t n = m_lines->size();
    const std::size_t kept = std::min(n, old.size());
    m_stamps.resize(n);
    int first = static_cast<int>(n);
    int last = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= kept || !sameBytes(old.line(i), m_lines->line(i))) {
            m_stamps[i] = ++m_lastStamp;
            first = std::min(first, static_cast<int>(i));
            last = static_cast<int>(i);
        }
    }
    return {first, last};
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

void LineListModel::setFound(int row, FoundRange found)
{
    const int old = std::exchange(m_foundRow, row);
    m_found = found;
    if (old >= 0 && old < rowCount())
        emit dataChanged(index(old), index(old), {FoundTextRole});
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row), index(row), {FoundTextRole});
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
    case FoundTextRole:
        if (index.row() == m_foundRow)
            return QVariant::fromValue(m_found);
        return {};
    case LineStampRole:
        return QVariant::fromValue(m_stamps[static_cast<std::size_t>(index.row())]);
    default:
        return {};
    }
}
