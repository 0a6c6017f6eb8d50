#include "ui/found_text.h"

#include <algorithm>
#include <limits>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QTextLayout>

namespace {
// A marker's yellow: the found text stands out on a white row and on a selected one alike.
const QColor kFoundBackground(255, 214, 0);
} // namespace

void paintFoundText(QPainter &painter, const QString &text, const QFont &font, qreal left,
                    qreal baseline, FoundRange found, const QRectF &clip)
{
    const int begin = found.begin;
    const int length = found.length;
    const int size = static_cast<int>(text.size());
    if (length <= 0 || begin < 0 || begin >= size)
        return;
    const int end = std::min(size, begin + length);
    // The line up to the end of the found text is enough to place it.
    QTextLayout layout(text.left(end), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal x1 = line.cursorToX(begin);
    const qreal x2 = line.cursorToX(end);
    const QRectF box = QRectF(left + x1, clip.top(), x2 - x1, clip.height()) & clip;
    if (box.isEmpty())
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillRect(box, kFoundBackground);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(left, baseline - line.ascent()));
    painter.restore();
}
