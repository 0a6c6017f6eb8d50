#pragma once

#include <memory>

#include <QFont>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

class QTextLayout;

// Draws a list entry as one line of text from the left edge, with the style's own selection
// and focus marks. The style's usual item drawing lays every entry out again to elide it,
// which on rows of 255 bytes of mixed Japanese and ASCII costs several times the drawing
// itself; these lists never elide (they scroll sideways instead).
//
// The text is drawn as QPainter::drawText draws one left-aligned line centred in height, from
// a layout kept for each row drawn lately: a repaint of the same rows (the focus coming into
// the list right after the window's first paint, a selection moving, a scroll back) draws
// their glyphs without shaping the lines again. A row whose text has changed is laid out anew.
class WorkListLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit WorkListLineDelegate(QObject *parent = nullptr);
    ~WorkListLineDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // How many rows keep their layout; a screenful is a few dozen.
    static constexpr int kKeptRows = 256;

private:
    struct Row {
        QString text;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::shared_ptr<QTextLayout> layout;
        qreal width = 0;
        qreal height = 0;
        quint64 used = 0;
    };
    const Row &laidOut(int row, const QString &text, const QFont &font,
                       Qt::LayoutDirection direction) const;
    void drawText(QPainter &painter, const QRect &rect, int row, const QString &text) const;

    mutable QHash<int, Row> m_rows;
    mutable quint64 m_uses = 0;
};
