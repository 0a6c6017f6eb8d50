// A button reached by its accelerator fires as the key arrives, as a click does: the main
// window's panel, a working window's buttons and a message box's answers.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt_messages.h"
#include "restructure/line_order_window.h"
#include "support/window_fixture.h"

namespace {

struct AcceleratorTest : WindowFixture<LineOrderWindow, &WindowSet::lineOrder> {};

TEST_F(AcceleratorTest, APanelButtonsAcceleratorOpensItsWindowDuringTheKeyPress)
{
    start();
    int opened = 0;
    fp.modal.then([&](QDialog &d) {
        ++opened;
        d.reject();
    });
    // No document: the button is disabled and its accelerator does nothing.
    QTest::keyClick(list(), Qt::Key_T, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);

    open("/d/a.csv", "h\r\na\r\n");
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(list(), Qt::Key_T, Qt::AltModifier);
    // Opened before any timer could have run.
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(button("BtnItemSet")->isDown());
}

// The answer the user gives a question by a key, and whether the box had closed by the time
// the key press was handled.
struct KeyAnswer {
    MsgAnswer answer = MsgAnswer::Ok;
    bool closedAtOnce = false;
};

KeyAnswer answerByKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    KeyAnswer r;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box shown";
            return;
        }
        QApplication::setActiveWindow(box);
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key, mods);
        r.closedAtOnce = !box->isVisible();
        if (box->isVisible())
            QTimer::singleShot(200, box, [box] { box->reject(); });
    });
    QtMessages messages;
    r.answer = messages.show(MsgKind::Information, "    終了しますか。           ",
                             MsgButtons::YesNo);
    return r;
}

TEST(AcceleratorAnswer, AQuestionIsAnsweredByItsButtonsLetterAtOnce)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        MsgAnswer answer;
    } cases[] = {
        {Qt::Key_N, Qt::AltModifier, MsgAnswer::No},
        {Qt::Key_Y, Qt::AltModifier, MsgAnswer::Yes},
        // A message box takes its letters without Alt too.
        {Qt::Key_N, Qt::NoModifier, MsgAnswer::No},
        {Qt::Key_Y, Qt::NoModifier, MsgAnswer::Yes},
    };
    for (const auto &c : cases) {
        const KeyAnswer r = answerByKey(c.key, c.mods);
        EXPECT_EQ(r.answer, c.answer) << c.key << " " << c.mods;
        EXPECT_TRUE(r.closedAtOnce) << c.key << " " << c.mods;
    }
}

} // namespace
