#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

// Draws the grid's cells as the style draws an item view's text item, keeping the laid-out
// (and elided) text of each cell text at each cell size, so that a repaint does not lay out
// and elide every cell again. A cell the style would draw some other way (the focused one,
// one with more than one line, anything with an icon or a check) is left to the style.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(QAbstractItemModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    void clearLayoutCache() const;

private:
    struct Key {
        QString text;
        int width = 0;
        int height = 0;
        int alignment = 0;
        int elide = 0;
        bool operator==(const Key &o) const
        {
            return width == o.width && height == o.height && alignment == o.alignment
                   && elide == o.elide && text == o.text;
        }
    };
    friend size_t qHash(const Key &k, size_t seed) noexcept
    {
        return qHashMulti(seed, k.text, k.width, k.height, k.alignment, k.elide);
    }
    // The glyphs of a cell's text, from the top-left corner of its text area.
    struct Text {
        QList<QGlyphRun> runs;
        qreal dy = 0;
        bool plain = false; // one line, drawn here; otherwise left to the style
    };
    const Text &laidOut(const QStyleOptionViewItem &opt, const QRect &textRect) const;
    // The text a find found in the cell (GridModel::FoundTextRole), marked over the cell drawn.
    void paintFound(QPainter &painter, const QStyleOptionViewItem &opt, const QModelIndex &index,
                    const QRect &textRect) const;

    mutable QHash<Key, Text> m_cache;
    mutable QFont m_font;
};
