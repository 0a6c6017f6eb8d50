#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

// For the whole-process benchmark (bench/whole_process.sh): installed on a widget, it quits the
// application as soon as that widget has been painted once, so that the time from start to
// the first picture can be taken from outside. The empty Qt window the program is timed
// against uses the same filter, so both stop at the same moment.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued behind the paint and the handing of the picture to the display.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        }
        return false;
    }
};
