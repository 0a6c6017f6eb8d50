#include "document/list_line_delegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {
// A few screenfuls of rows; beyond that the cache starts over.
constexpr int kCachedRows = 128;
} // namespace

ListLineDelegate::ListLineDelegate(QAbstractItemModel &model, QObject *parent) : QStyledItemDelegate(parent)
{
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { forget(); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    forget();
            });
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { forget(); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { forget(); });
    connect(&model, &QAbstractItemModel::rowsMoved, this, [this] { forget(); });
}

void ListLineDelegate::forget() const
{
    m_cache.clear();
}

const QStaticText &ListLineDelegate::laidOut(const QModelIndex &index, const QFont &font) const
{
    if (font != m_font) {
        m_cache.clear();
        m_font = font;
    }
    auto it = m_cache.find(index.row());
    if (it != m_cache.end())
        return *it;
    if (m_cache.size() >= kCachedRows)
        m_cache.clear();
    QStaticText text(index.data(Qt::DisplayRole).toString());
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    return *m_cache.insert(index.row(), text);
}

void ListLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem opt = option;
    opt.features = QStyleOptionViewItem::HasDisplay;
    opt.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    const QStaticText &text = laidOut(index, opt.font);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const qreal y = opt.rect.top() + (opt.rect.height() - text.size().height()) / 2.0;
    painter->save();
    // A font taller than the row stays inside it, as the rows are drawn by the list's own.
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(QPointF(opt.rect.left() + margin, y), text);
    painter->restore();

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return index.data(Qt::SizeHintRole).toSize();
}
