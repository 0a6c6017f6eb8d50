#pragma once

#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

// Draws the list's lines: one row each, the whole line without eliding (the list scrolls
// sideways instead). Only as much of a line is laid out as reaches the right edge of the
// list, and only the glyphs inside the visible width are drawn; the glyphs of the rows drawn
// lately are kept under their line's stamp (LineListModel::LineStampRole), so that a repaint (a
// scroll, the return from the grid, a reload of the same lines, a save that changed other lines)
// neither decodes nor lays out a 255-byte line again. A model without stamps has its rows' texts
// compared instead.
class MainListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MainListLineDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void clearLayoutCache() const;

private:
    // A row's glyphs from its line's start up to reach (all of them when the whole line is
    // laid out), one run for each font, placed from the text's top-left corner.
    struct Row {
        QString text;
        QList<QGlyphRun> runs;
        qreal height = 0; // of the whole line, as the rows are centred on it
        qreal ascent = 0; // where the baseline of the whole line lies
        qreal dy = 0;     // how far the glyphs laid out move down to sit on that baseline
        qreal reach = 0;
        int laidChars = 0;
        quint64 used = 0; // when it was last drawn, for the choice of what to forget
    };
    // The line height a character brings in, by the font that draws it.
    struct Metrics {
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
    };
    const Row &laidOut(const QModelIndex &index, const QFont &font, qreal reach) const;
    int charsToReach(const QString &text, qreal reach) const;
    static int moreChars(int laid, qreal reached, qreal reach);
    void forgetLeastRecent() const;
    void layOut(Row &row, int chars, bool first) const;
    bool restFitsIn(const QString &text, int from, const Metrics &line) const;

    // Rows by their line's stamp, or by row number (the top bit set) when the model has none.
    mutable QHash<quint64, Row> m_cache;
    mutable quint64 m_uses = 0;
    mutable QFont m_font;
    mutable qreal m_halfWidth = 0; // the widths charsToReach counts with; 0 until measured
    mutable qreal m_fullWidth = 0;
    mutable std::vector<qint8>
        m_charClass; // index into m_classes for each UTF-16 unit, -1 unmeasured
    mutable std::vector<Metrics> m_classes;
};
