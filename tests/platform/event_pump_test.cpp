#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/qt_event_pump.h"
#include "platform/short_wait.h"

namespace {

class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

void postClick(QWidget &target)
{
    const QPointF at(5, 5);
    const QPointF global = target.mapToGlobal(at);
    QCoreApplication::postEvent(&target,
                                new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&target,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

// A click and a key made while the wait runs reach their widgets only once the work that
// follows the wait is done, in the order they came, while the window goes on painting.
TEST(QtEventPump, InputDuringTheShortWaitRunsAfterTheWorkThatFollowsIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton("OK");
    auto *edit = new QLineEdit;
    auto *canvas = new CountedPaints;
    canvas->setMinimumSize(40, 40);
    layout->addWidget(button);
    layout->addWidget(edit);
    layout->addWidget(canvas);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QCoreApplication::processEvents();

    std::vector<std::string> log;
    QObject::connect(button, &QPushButton::clicked, [&] { log.push_back("click"); });
    QObject::connect(edit, &QLineEdit::textEdited,
                     [&](const QString &t) { log.push_back("key " + t.toStdString()); });

    QtEventPump pump;
    int paintsAtInput = -1;
    bool inputPosted = false;
    // Comes in the middle of the wait, as the user's click and key would.
    QTimer::singleShot(0, [&] {
        postClick(*button);
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        canvas->update();
        paintsAtInput = canvas->paints;
        inputPosted = true;
    });
    shortWait(pump, 300);
    ASSERT_TRUE(inputPosted);
    // The window painted after the input came: the wait goes on drawing.
    EXPECT_GT(canvas->paints, paintsAtInput);
    log.push_back("refill");

    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"refill", "click", "key x"}));
}
