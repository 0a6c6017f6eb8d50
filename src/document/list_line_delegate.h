#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

// Draws the list's lines: one row each, the whole line without eliding (the list scrolls
// sideways instead). The glyphs of the rows drawn lately are kept, so that a repaint (a
// scroll, the return from the grid) does not lay out 255-byte lines again, and only the
// glyphs that fall inside the list's visible width are drawn.
class ListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListLineDelegate(QAbstractItemModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void forget() const;

private:
    // A row's glyphs, one run for each font, the positions left to right from the text's
    // top-left corner.
    struct Row {
        QList<QGlyphRun> runs;
        qreal height = 0;
    };
    const Row &laidOut(const QModelIndex &index, const QFont &font) const;

    mutable QHash<int, Row> m_cache;
    mutable QFont m_font;
};
