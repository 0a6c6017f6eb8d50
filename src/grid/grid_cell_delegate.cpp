/*
 * Paints grid cells from cached glyphs, so that repeated texts are laid out once. The paint method
 * fills in the style option and decides whether the cell is plain one-line text. If so, it draws
 * the panel and takes the glyphs from laidOut, which looks them up by text, area size, alignment
 * and elide mode. Other cells go whole to the style, and in both cases paintFound then adds the
 * mark of a find. The cache is emptied on a model reset, on a change of font and when it is full.
 */
#include "grid/grid_cell_delegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "grid/grid_model.h"
#include "ui/found_text.h"

namespace {
// Enough for several screenfuls of distinct cells; beyond that the cache starts over.
constexpr int kCachedTexts = 4096;

// Lays out the text as the style lays out an item's text: lines of the area's width, one
// below the other, leading not included. Returns the height taken.
qreal layOutLines(QTextLayout &layout, int lineWidth)
{
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: setting it puts the text into the line, and height() has no
        // meaning before that.
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

GridCellDelegate::GridCellDelegate(QAbstractItemModel &model, QObject *parent)
    : QStyledItemDelegate(parent)
{
    // A new fill lays out its own cells: what the last one showed is of no more use.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { clearLayoutCache(); });
}

void GridCellDelegate::clearLayoutCache() const
{
    m_cache.clear();
}

// The reference points into the cache, so it holds only until the next call, which may clear or
// grow the hash. The paint method is done with it before another cell is drawn.
const GridCellDelegate::Text &GridCellDelegate::laidOut(const QStyleOptionViewItem &opt,
                                                        const QRect &textRect) const
{
    if (opt.font != m_font) {
        // The font is not part of the key, so glyphs kept for the old font would otherwise be
        // found again under the new one.
        m_cache.clear();
        m_font = opt.font;
    }
    // The text direction is not in the key either; paint comes here only with left-to-right cells.
    Key key{opt.text, textRect.width(), textRect.height(), int(opt.displayAlignment),
            int(opt.textElideMode)};
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return *it;
    if (m_cache.size() >= kCachedTexts)
        m_cache.clear();

    QTextOption option;
    // Without wrapping at the width, a long text stays one line, whose natural width can then be
    // compared with the area's to decide on eliding.
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(opt.direction);
    option.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));

    Text text;
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true); // the glyphs are taken after the layout
    layOutLines(layout, textRect.width());
    // A text of several lines is cached too, with plain left false, so the next paint hands it to
    // the style without laying it out again.
    if (layout.lineCount() == 1) {
        text.plain = true;
        // Placed as the style places it: the whole text's box aligned in the area.
        const QRect box = QStyle::alignedRect(Qt::LeftToRight, opt.displayAlignment,
                                              layout.boundingRect().size().toSize(), textRect);
        // Kept relative to the area, so one entry serves equal cells anywhere in the grid: a box
        // 16 high centred in an area 24 high gives dy 4.
        text.dy = box.top() - textRect.top();
        if (layout.lineAt(0).naturalTextWidth() > textRect.width()) {
            QTextLayout elided(
                QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, textRect.width()),
                opt.font);
            elided.setTextOption(option);
            elided.setCacheEnabled(true);
            layOutLines(elided, textRect.width());
            text.runs = elided.glyphRuns();
        } else {
            text.runs = layout.glyphRuns();
        }
    }
    return *m_cache.emplace(std::move(key), std::move(text));
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    // Only a plain cell of text is drawn here.
    const bool plain = (opt.features & ~QStyleOptionViewItem::Alternate)
                           == QStyleOptionViewItem::HasDisplay
                       && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
                       && opt.direction == Qt::LeftToRight && !opt.text.contains(QChar(0x9c))
                       && !opt.text.contains(QChar::LineSeparator);
    // GridView::fittedWidth counts this same margin on both sides of a text; if the two differ,
    // fitted columns cut their texts off or stand too wide.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const Text *text = nullptr;
    if (plain && textRect.width() > 0 && !opt.text.isEmpty()) {
        text = &laidOut(opt, textRect);
        if (!text->plain)
            text = nullptr;
    }
    // An empty plain cell has no glyphs but is still drawn below, as its panel alone. Plain text
    // in an area without width goes to the style.
    if (!text && !(plain && opt.text.isEmpty())) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        paintFound(*painter, opt, index, textRect);
        return;
    }

    painter->save();
    // The glyphs are drawn without regard to the cell's height, so a low row needs the clip to
    // keep them out of its neighbours.
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (text) {
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal
                                                                         : QPalette::Disabled;
        // Disabled wins over inactive: only an enabled cell is checked for its window being
        // active.
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected)
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        const QPointF origin(textRect.left(), textRect.top() + text->dy);
        for (const QGlyphRun &run : text->runs)
            painter->drawGlyphRun(origin, run);
    }
    painter->restore();
    paintFound(*painter, opt, index, textRect);
}

void GridCellDelegate::paintFound(QPainter &painter, const QStyleOptionViewItem &opt,
                                  const QModelIndex &index, const QRect &textRect) const
{
    const QVariant found = index.data(GridModel::FoundTextRole);
    if (!found.isValid())
        return;
    // One line of text centred in the cell, as the style and the cached glyphs place it.
    const QFontMetricsF metrics(opt.font);
    // With an area from 100, 24 high, and a font of height 16 and ascent 12, the baseline is 100 +
    // 4 + 12 = 116.
    const qreal baseline = textRect.top() + (textRect.height() - metrics.height()) / 2.0
                           + metrics.ascent();
    paintFoundText(painter, opt.text, opt.font, textRect.left(), baseline,
                   found.value<FoundRange>(), QRectF(textRect));
}
