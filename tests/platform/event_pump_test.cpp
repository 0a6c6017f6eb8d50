#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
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
#include "platform/qt_messages.h"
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

// Work that must not run while input is held runs at once when it is free, and otherwise from
// the event loop after the hold, behind the input held meanwhile; a hold begun again before
// then (the next wait of the same command) defers it once more.
TEST(QtEventPump, DeferredWorkRunsOnceTheHoldHasEndedAfterTheHeldInput)
{
    QWidget window;
    auto *button = new QPushButton("OK", &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<std::string> log;
    QObject::connect(button, &QPushButton::clicked, [&] { log.push_back("click"); });

    QtEventPump pump;
    pump.runWhenInputFree([&] { log.push_back("free"); });
    EXPECT_EQ(log, std::vector<std::string>{"free"});
    log.clear();

    pump.holdInput();
    pump.holdInput();
    EXPECT_TRUE(pump.inputHeld());
    postClick(*button);
    pump.runWhenInputFree([&] { log.push_back("first"); });
    pump.runWhenInputFree([&] { log.push_back("second"); });
    pump.processEvents();
    pump.releaseInput();
    // Held still: the inner release hands nothing on.
    EXPECT_TRUE(pump.inputHeld());
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
    pump.releaseInput();
    EXPECT_FALSE(pump.inputHeld());
    // The next wait begins before the event loop has run the deferred work.
    pump.holdInput();
    pump.processEvents();
    EXPECT_TRUE(log.empty());
    pump.releaseInput();
    log.push_back("released");
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"released", "click", "first", "second"}));
}

// A box opened while input is held, which nothing should do, still takes its keys: it cannot
// freeze the program. The hold goes on once the box has closed.
TEST(QtEventPump, AMessageBoxOpenedWhileInputIsHeldTakesItsKeys)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtEventPump pump;
    QtMessages messages;
    bool stuck = false;
    // Comes inside the box's own event loop: Return for the box, then a look whether the
    // box is still open (it is closed then, with the answer lost, should it take no key).
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QTimer::singleShot(0, box, [&stuck, box] {
            if (!box->isVisible())
                return;
            stuck = true;
            static_cast<QDialog *>(box)->done(QDialog::Rejected);
        });
    });
    pump.holdInput();
    const MsgAnswer answer = messages.show(MsgKind::Information, "box", MsgButtons::YesNo);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_TRUE(pump.inputHeld());

    // Held again after the box: a key for the window waits for the release.
    auto *edit = new QLineEdit(&window);
    edit->show();
    edit->setFocus();
    QCoreApplication::postEvent(edit,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    pump.processEvents();
    EXPECT_TRUE(edit->text().isEmpty());
    pump.releaseInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), "x");
}
