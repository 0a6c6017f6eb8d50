// The floor under the program's start: an empty Qt Widgets window that is shown, paints once
// and quits, timed from outside beside the program by bench/whole_process.sh.
#include <QApplication>
#include <QWidget>

#include "ui/quit_after_first_paint.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(604, 420); // the main window's size
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
