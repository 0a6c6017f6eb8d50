#pragma once

#include <QPoint>
#include <QRectF>
#include <QString>
#include <Qt>

class QFont;
class QPainter;

// The role under which a row of the main list or a cell of the grid gives the text a find
// found in it: a QPoint of the first character's index in the shown text (x) and the number
// of characters (y). Nothing is given where nothing was found.
inline constexpr int kFoundTextRole = Qt::UserRole + 2;

// Draws characters [begin, begin + length) of a text already drawn in font from x = left on
// the baseline as found text: a marked background with the characters over it in the plain
// text colour, so that they read on a selected row as well. Nothing is drawn outside clip.
void paintFoundText(QPainter &painter, const QString &text, const QFont &font, qreal left,
                    qreal baseline, int begin, int length, const QRectF &clip);
