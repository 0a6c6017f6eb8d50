#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws the list's lines: one row each, the whole line without eliding (the list scrolls
// sideways instead), with the laid-out text of the rows drawn lately kept, so that a repaint
// (a scroll, the return from the grid) does not lay out 255-byte lines again.
class ListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListLineDelegate(QAbstractItemModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void forget() const;

private:
    const QStaticText &laidOut(const QModelIndex &index, const QFont &font) const;

    mutable QHash<int, QStaticText> m_cache;
    mutable QFont m_font;
};
