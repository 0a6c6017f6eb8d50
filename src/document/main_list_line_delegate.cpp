#include "document/main_list_line_delegate.h"

#include "document/line_list_model.h"
#include "ui/found_text.h"
#include "ui/row_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {
// A few screenfuls of rows; beyond that the half drawn longest ago is forgotten.
constexpr int kCachedRows = 128;

// The part of the painter's device that can show anything, in the painter's coordinates.
QRectF visibleArea(const QPainter &painter)
{
    QRectF area(0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    if (const QPaintDevice *device = painter.device())
        area = QRectF(0, 0, device->width(), device->height());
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
    if (std::is_sorted(begin, end,
                       [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); })) {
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
    part.setRawData(glyphs.constData() + first, positions.constData() + first, int(last - first));
    painter.drawGlyphRun(origin, part);
}

// Lays out text as one unwrapped paragraph, each line's leading included. Returns the
// number of lines.
int layOutParagraph(QTextLayout &layout)
{
    qreal height = 0;
    layout.setCacheEnabled(true); // the glyphs are taken after the layout
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    return layout.lineCount();
}
} // namespace

// A row's glyphs are kept with the text they show and used again only for that text, so the
// model may change in any way, and a reload of the same lines draws without laying them out
// again.
MainListLineDelegate::MainListLineDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void MainListLineDelegate::clearLayoutCache() const
{
    m_cache.clear();
}

void MainListLineDelegate::forgetLeastRecent() const
{
    forgetLeastRecentHalf(m_cache);
}

// Whether no character of text from `from` on is drawn by a font that would make the line
// taller than line.
bool MainListLineDelegate::restFitsIn(const QString &text, int from, const Metrics &line) const
{
    if (m_charClass.empty())
        m_charClass.assign(0x10000, -1);
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        qint8 &cls = m_charClass[c];
        if (cls < 0) {
            if (QChar::isSurrogate(c))
                return false; // not measured alone: the whole line decides
            QTextLayout alone(QString(QChar(c)), m_font);
            layOutParagraph(alone);
            const QTextLine l = alone.lineAt(0);
            const Metrics m{l.ascent(), l.descent(), l.leading()};
            auto same = std::find_if(m_classes.begin(), m_classes.end(), [&](const Metrics &k) {
                return k.ascent == m.ascent && k.descent == m.descent && k.leading == m.leading;
            });
            if (same == m_classes.end()) {
                if (m_classes.size() >= 127)
                    return false;
                m_classes.push_back(m);
                same = m_classes.end() - 1;
            }
            cls = static_cast<qint8>(same - m_classes.begin());
        }
        const Metrics &m = m_classes[static_cast<std::size_t>(cls)];
        if (m.ascent > line.ascent || m.descent > line.descent || m.leading > line.leading)
            return false;
    }
    return true;
}

// Lays out the row's first chars characters (all of them when fewer). The first layout of a
// row settles where its baseline lies; a longer one later sits on the same baseline.
void MainListLineDelegate::layOut(Row &row, int chars, bool first) const
{
    const int length = static_cast<int>(row.text.size());
    if (chars < length && row.text.at(chars).isLowSurrogate())
        ++chars;
    bool whole = chars >= length;
    QTextLayout layout(whole ? row.text : row.text.left(chars), m_font);
    if (layOutParagraph(layout) != 1 && !whole) {
        whole = true;
        layout.setText(row.text);
        layOutParagraph(layout);
    }
    if (!whole && first) {
        const QTextLine line = layout.lineAt(0);
        if (!restFitsIn(row.text, chars, Metrics{line.ascent(), line.descent(), line.leading()})) {
            whole = true;
            layout.setText(row.text);
            layOutParagraph(layout);
        }
    }
    const QTextLine line = layout.lineAt(0);
    if (first) {
        row.height = layout.boundingRect().height();
        row.ascent = line.ascent();
    }
    row.dy = row.ascent - line.ascent();
    row.runs = layout.glyphRuns();
    row.laidChars = whole ? length : chars;
    row.reach = whole ? std::numeric_limits<qreal>::infinity() : line.naturalTextWidth();
}

// The characters of text a first layout takes to reach that far: each counted at a little
// less than the width of its kind (a half-width one as a digit, any other as a full-width
// one), so that one layout mostly reaches without going far past.
int MainListLineDelegate::charsToReach(const QString &text, qreal reach) const
{
    if (m_halfWidth <= 0) {
        const QFontMetricsF metrics(m_font);
        m_halfWidth = std::max<qreal>(1.0, 0.8 * metrics.horizontalAdvance(QChar(u'0')));
        m_fullWidth = std::max<qreal>(1.0, 0.9 * metrics.horizontalAdvance(QChar(u'\u3042')));
    }
    qreal width = 0;
    qsizetype i = 0;
    for (; i < text.size() && width < reach; ++i) {
        const char16_t c = text.at(i).unicode();
        width += c < 0x0100 || (c >= 0xFF61 && c <= 0xFF9F) ? m_halfWidth : m_fullWidth;
    }
    return static_cast<int>(std::min<qsizetype>(i + 8, 1 << 20));
}

// The characters to lay out next when laid characters reached only so far.
int MainListLineDelegate::moreChars(int laid, qreal reached, qreal reach)
{
    const qreal ratio = reached > 0 ? reach / reached : 2.0;
    const qreal more = std::min<qreal>(laid * std::min<qreal>(ratio * 1.1, 2.0), 1 << 20);
    return std::max(laid + 16, static_cast<int>(more) + 8);
}

const MainListLineDelegate::Row &MainListLineDelegate::laidOut(const QModelIndex &index,
                                                               const QFont &font, qreal reach) const
{
    if (font != m_font) {
        m_cache.clear();
        m_charClass.clear();
        m_classes.clear();
        m_font = font;
        m_halfWidth = 0;
    }
    const QVariant stamp = index.data(LineListModel::LineStampRole);
    const bool stamped = stamp.isValid();
    const quint64 key = stamped ? stamp.toULongLong() : (quint64(1) << 63) | quint64(index.row());
    auto it = m_cache.find(key);
    QString text;
    if (!stamped) {
        text = index.data(Qt::DisplayRole).toString();
        if (it != m_cache.end() && it->text != text)
            it = m_cache.end(); // the row shows another line now
    }
    if (it == m_cache.end()) {
        if (m_cache.size() >= kCachedRows)
            forgetLeastRecent();
        Row row;
        row.text = stamped ? index.data(Qt::DisplayRole).toString() : std::move(text);
        it = m_cache.emplace(key, std::move(row));
    }
    Row &row = *it;
    row.used = ++m_uses;
    if (row.reach >= reach)
        return row;
    // A first guess from the widths of the row's characters; when that falls short, as much
    // more as the width reached so far says is missing, and a little more.
    int chars = row.laidChars == 0 ? charsToReach(row.text, reach)
                                   : moreChars(row.laidChars, row.reach, reach);
    bool first = row.laidChars == 0;
    for (;;) {
        layOut(row, chars, first);
        first = false;
        if (row.reach >= reach || row.laidChars >= row.text.size())
            return row;
        chars = moreChars(row.laidChars, row.reach, reach);
    }
}

void MainListLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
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
    const QRectF area = visibleArea(*painter) & QRectF(opt.rect);
    if (!area.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const qreal left = opt.rect.left() + margin;
        // A glyph's ink may reach a little beyond its cell on either side; and the last
        // glyphs laid out may change once the text after them is laid out too.
        const qreal slack = 2.0 * opt.fontMetrics.height();
        const Row &row = laidOut(index, opt.font, area.right() - left + 2 * slack);
        const QPointF origin(left,
                             opt.rect.top() + (opt.rect.height() - row.height) / 2.0 + row.dy);
        painter->save();
        // A font taller than the row stays inside it, as the rows are drawn by the list's own.
        painter->setClipRect(opt.rect, Qt::IntersectClip);
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        for (const QGlyphRun &run : row.runs)
            drawVisibleGlyphs(*painter, origin, run, area.left() - slack, area.right() + slack);
        // The text a find found in this line, marked over what is drawn.
        if (const QVariant found = index.data(LineListModel::FoundTextRole); found.isValid()) {
            const qreal baseline = opt.rect.top() + (opt.rect.height() - row.height) / 2.0
                                   + row.ascent;
            paintFoundText(*painter, row.text, m_font, left, baseline, found.value<FoundRange>(),
                           QRectF(opt.rect) & area);
        }
        painter->restore();
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight
                                                                  : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize MainListLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return index.data(Qt::SizeHintRole).toSize();
}
