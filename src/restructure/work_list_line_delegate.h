#pragma once

#include <QStyledItemDelegate>

// Draws a list entry as one line of text from the left edge, with the style's own selection
// and focus marks. The style's usual item drawing lays every entry out again to elide it,
// which on rows of 255 bytes of mixed Japanese and ASCII costs several times the drawing
// itself; these lists never elide (they scroll sideways instead).
class WorkListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
