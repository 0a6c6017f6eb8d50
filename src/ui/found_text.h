#pragma once

#include <QMetaType>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

// The text a find found in a row of the main list or a cell of the grid: characters
// [begin, begin + length) of the shown text. The models give it under their FoundTextRole
// (as a QVariant of this type), and nothing where nothing was found.
struct FoundRange {
    int begin = 0;
    int length = 0;

    friend bool operator==(const FoundRange &, const FoundRange &) = default;
};
Q_DECLARE_METATYPE(FoundRange)

// Draws the found characters of a text already drawn in font from x = left on the baseline
// as found text: a marked background with the characters over it in the plain text colour,
// so that they read on a selected row as well. Nothing is drawn outside clip.
void paintFoundText(QPainter &painter, const QString &text, const QFont &font, qreal left,
                    qreal baseline, FoundRange found, const QRectF &clip);
