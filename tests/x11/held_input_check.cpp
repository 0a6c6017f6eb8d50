// A click made on a real X display while the short wait runs reaches its button only after
// the work that follows the wait, with no further event to carry it. Run by ctest under
// xvfb-run with xdotool (platform xcb); exit code 0 when the order holds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "platform/qt_event_pump.h"
#include "platform/short_wait.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QPushButton button("OK");
    button.setGeometry(0, 0, 200, 100);
    button.show();
    std::vector<std::string> log;
    QObject::connect(&button, &QPushButton::clicked, [&] { log.push_back("click"); });
    int result = 2;
    QTimer::singleShot(500, [&] {
        const QPoint at = button.mapToGlobal(QPoint(100, 50));
        const std::string click = "xdotool mousemove " + std::to_string(at.x()) + " "
                                  + std::to_string(at.y()) + " click 1";
        QtEventPump pump;
        // The X server has the click before the wait begins; nothing else comes after it.
        if (std::system(click.c_str()) != 0) {
            result = 3;
            QCoreApplication::quit();
            return;
        }
        shortWait(pump, 300);
        log.push_back("refill");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000 && log.size() < 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        result = log == std::vector<std::string>{"refill", "click"} ? 0 : 1;
        for (const std::string &step : log)
            std::printf("%s\n", step.c_str());
        QCoreApplication::quit();
    });
    app.exec();
    return result;
}
