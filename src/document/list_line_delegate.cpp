/*
 * Paints list rows from glyph runs that are laid out once and kept by row number, so a repaint or
 * a sideways scroll need not shape the text again. Painting takes the row's runs from the cache,
 * laying them out on a miss, and draws just the glyphs near the visible part. Because the key is a
 * row number, signals of the model that may change or move text empty the cache. Row sizes come
 * straight from the model, without any layout.
 */
#include "document/list_line_delegate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {
// A few screenfuls of rows; beyond that the cache starts over.
constexpr int kCachedRows = 128;

// The part of the painter's device that can show anything, in the painter's coordinates.
QRectF visibleArea(const QPainter &painter)
{
    QRectF area(0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    if (const QPaintDevice *device = painter.device())
        area = QRectF(0, 0, device->width(), device->height());
    // Device and clip limits must share one coordinate system before they are intersected, so the
    // device rectangle is mapped back through the inverse transform.
    if (!painter.transform().isIdentity())
        area = painter.transform().inverted().mapRect(area);
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

// Draws the glyphs of the run whose cell can reach into [left, right), at origin.
void drawVisibleGlyphs(QPainter &painter, const QPointF &origin, const QGlyphRun &run, qreal left,
                       qreal right)
{
    const QList<QPointF> positions = run.positions();
    const QList<quint32> glyphs = run.glyphIndexes();
    const qsizetype n = std::min(positions.size(), glyphs.size());
    if (n == 0)
        return;
    const auto begin = positions.cbegin();
    const auto end = begin + n;
    qsizetype first = 0;
    qsizetype last = n;
    // Positions run left to right within a run of a left-to-right line; anything else is
    // drawn whole.
    if (std::is_sorted(begin, end, [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); })) {
        // Glyph positions are relative to origin, so the bounds are shifted first. With x
        // positions 0, 10, 20, 30, origin 5, left 15 and right 30, the searches look for 10 and 25
        // and keep the glyphs at 10 and 20.
        first = std::lower_bound(begin, end, left - origin.x(),
                                 [](const QPointF &p, qreal x) { return p.x() < x; })
                - begin;
        last = std::lower_bound(begin + first, end, right - origin.x(),
                                [](const QPointF &p, qreal x) { return p.x() < x; })
               - begin;
    }
    if (first >= last)
        return;
    QGlyphRun part;
    part.setRawFont(run.rawFont());
    // The raw data is not copied: glyphs and positions must stay alive and unchanged until the run
    // is drawn.
    part.setRawData(glyphs.constData() + first, positions.constData() + first, int(last - first));
    painter.drawGlyphRun(origin, part);
}
} // namespace

ListLineDelegate::ListLineDelegate(QAbstractItemModel &model, QObject *parent) : QStyledItemDelegate(parent)
{
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { forget(); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // An empty role list means that any role may have changed. Changes limited to
                // other roles, such as the size hint or the found text, keep the layouts.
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

// The returned reference points into the cache, so it must not be used after another call of this
// method or after forget(), either of which may clear it.
const ListLineDelegate::Row &ListLineDelegate::laidOut(const QModelIndex &index, const QFont &font) const
{
    // Cached rows all belong to one font; a different one makes every layout stale.
    if (font != m_font) {
        m_cache.clear();
        m_font = font;
    }
    auto it = m_cache.find(index.row());
    if (it != m_cache.end())
        return *it;
    if (m_cache.size() >= kCachedRows)
        m_cache.clear();

    // Laid out as one unwrapped paragraph, each line's leading included.
    QTextLayout layout(index.data(Qt::DisplayRole).toString(), font);
    layout.setCacheEnabled(true);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        // About 8.39 million pixels, wide enough that ordinary lines do not wrap.
        line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The line height leaves negative leading out, so it is taken off here, rounded towards
        // zero: -1.5 moves the next line up by 1.
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    Row row;
    row.runs = layout.glyphRuns();
    row.height = layout.boundingRect().height();
    return *m_cache.insert(index.row(), std::move(row));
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
    const Row &row = laidOut(index, opt.font);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Centred vertically: a text 14 high in a row of 18 starts 2 below the top, one 22 high starts
    // 2 above it.
    const QPointF origin(opt.rect.left() + margin, opt.rect.top() + (opt.rect.height() - row.height) / 2.0);
    // A glyph's ink may reach a little beyond its cell on either side.
    const qreal slack = 2.0 * opt.fontMetrics.height();
    const QRectF area = visibleArea(*painter) & QRectF(opt.rect);
    if (!area.isEmpty()) {
        painter->save();
        // A font taller than the row stays inside it, as the rows are drawn by the list's own.
        painter->setClipRect(opt.rect, Qt::IntersectClip);
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // The slack widens the range on both sides, because the glyph search goes by where a glyph
        // starts: one that starts left of the area can still reach into it.
        for (const QGlyphRun &run : row.runs)
            drawVisibleGlyphs(*painter, origin, run, area.left() - slack, area.right() + slack);
        painter->restore();
    }

    // Drawn last, after the row's clip is restored, so that the frame lies over the text.
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the common base part, such as rectangle, state and palette; the focus option
        // keeps its own type.
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// Answered without laying out the row, so a view can ask the size of many rows cheaply.
QSize ListLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return index.data(Qt::SizeHintRole).toSize();
}
