/*
 * Paints a list entry in two passes: the style draws the item with its text taken out, then the
 * text goes on top from a cached layout. paint sets the font and pen and calls drawText, which
 * hands text with special characters to QPainter and asks laidOut for the layout of the rest. The
 * cache is keyed by row number and checked against text, font and direction, so changed or shifted
 * rows need no explicit invalidation.
 */
#include "restructure/work_list_line_delegate.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "ui/row_cache.h"

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Characters QPainter::drawText treats apart in a single line (line ends and tabs become
// blanks, an ampersand may mark a mnemonic, U+009C parts the variants of a text): a line
// holding one is drawn by drawText itself.
bool drawnAsItStands(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\n' || u == u'\r' || u == u'\t' || u == u'&' || u == 0x9C;
    });
}

} // namespace

WorkListLineDelegate::WorkListLineDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

WorkListLineDelegate::~WorkListLineDelegate() = default;

// The reference returned points into m_rows, so it holds only until the next call, which may erase
// or insert entries.
const WorkListLineDelegate::Row &WorkListLineDelegate::laidOut(int row, const QString &text,
                                                               const QFont &font,
                                                               Qt::LayoutDirection direction) const
{
    auto it = m_rows.find(row);
    // When an entry is inserted above, row 5 comes to hold what row 4 held: the kept text no
    // longer matches and the row is laid out again.
    if (it != m_rows.end()
        && (it->text != text || it->font != font || it->direction != direction)) {
        m_rows.erase(it);
        it = m_rows.end();
    }
    if (it == m_rows.end()) {
        // The trimming comes before the insertion, so the row about to be added cannot be among
        // those dropped.
        if (m_rows.size() >= kKeptRows)
            forgetLeastRecentHalf(m_rows);
        // The layout QPainter::drawText makes of one line: no wrapping, the text direction of
        // the painter, the line at the top, its height without the leading.
        Row laid;
        laid.text = text;
        laid.font = font;
        laid.direction = direction;
        laid.layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        laid.layout->setTextOption(option);
        laid.layout->setCacheEnabled(true);
        laid.layout->beginLayout();
        QTextLine line = laid.layout->createLine();
        if (line.isValid()) {
            // Far wider than the text of a row, so nothing wraps and naturalTextWidth below gives
            // the width the text really takes.
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            laid.height = line.ascent() + line.descent();
            laid.width = line.naturalTextWidth();
        }
        laid.layout->endLayout();
        it = m_rows.insert(row, std::move(laid));
    }
    // The stamp grows with every request, cache hits included, and so orders the rows by their
    // last use.
    it->used = ++m_uses;
    return *it;
}

void WorkListLineDelegate::drawText(QPainter &painter, const QRect &rect, int row,
                                    const QString &text) const
{
    if (text.isEmpty())
        return;
    if (!drawnAsItStands(text)) {
        painter.drawText(rect, kTextFlags, text);
        return;
    }
    const Row &laid = laidOut(row, text, painter.font(), painter.layoutDirection());
    const QRectF r(rect);
    // Centres the line: 14 high in a rectangle of 18 starts 2 pixels down. At 22 high the offset
    // is -2, the bounds stick out and the text is clipped.
    const qreal yoff = (r.height() - laid.height) / 2;
    const QRectF bounds(r.x(), r.y() + yoff, laid.width, laid.height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        painter.save();
        // Intersecting keeps the clip already set on the painter in force; replacing it could let
        // the text out of the area being repainted.
        painter.setClipRect(r, Qt::IntersectClip);
    }
    if (laid.layout->lineCount() > 0)
        laid.layout->lineAt(0).draw(&painter, QPointF(r.x(), r.y() + yoff));
    if (clip)
        painter.restore();
}

void WorkListLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    // Background, selection and focus as the style draws them, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const bool selected = opt.state & QStyle::State_Selected;
    // Disabled is tested before active, so a disabled list in the active window still gets the
    // disabled colours.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    // drawText lays out with the painter's font, so the font must be set before the call; the
    // restore keeps font and pen from reaching the next item.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    drawText(*painter, textRect.adjusted(margin, 0, -margin, 0), index.row(), text);
    painter->restore();
}
