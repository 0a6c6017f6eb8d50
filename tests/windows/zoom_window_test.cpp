/*
 * Drives one zoom window through its own widgets and checks its text, wrapping, closing and
 * maximising. A test fills the window with bytes or text, shows it, sends keys or clicks to the
 * memo or the cancel button, then reads back the window's state. Answers to message boxes come
 * from the fake platform, so they are queued before the key that raises the question.
 */
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "records/zoom_window.h"
#include "support/fake_platform.h"
#include "support/message_texts.h"
#include "support/test_helpers.h"

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class ZoomWindowTest : public ::testing::Test {
protected:
    // Declaration order matters: pf is made from fp, and zoom takes st and pf, so each must be
    // built before what uses it.
    DocumentState st;
    FakePlatform fp;
    Platform pf = fp.platform();
    ZoomWindow zoom{st, pf};

    QPlainTextEdit *memo() const { return child<QPlainTextEdit>(zoom, "Memo1"); }
    QPushButton *cancelButton() const { return child<QPushButton>(zoom, "BtnCancel"); }

    void show()
    {
        zoom.show();
        // Runs the events pending after show(), so that line counts and scroll bar visibility are
        // read from a window already laid out.
        QApplication::processEvents();
    }
};

TEST_F(ZoomWindowTest, LongItemWrapsWithoutHorizontalScrolling)
{
    EXPECT_EQ(zoom.windowTitle(), u("Celdo (拡大表示)"));
    EXPECT_EQ(zoom.size(), QSize(604, 420));
    EXPECT_EQ(cancelButton()->text(), u("ｷｬﾝｾﾙ"));
    EXPECT_EQ(zoom.text(), QString());

    // 125 double-byte characters, 250 bytes, without a blank to break at.
    std::string item;
    for (int k = 0; k < 125; ++k)
        item += "\x82\xa0";
    zoom.setBytes(item);
    show();

    EXPECT_EQ(zoom.text(), QString(125, QChar(0x3042)));
    // One block with several layout lines means the wrap is only visual: no line break has entered
    // the text.
    EXPECT_EQ(memo()->document()->blockCount(), 1);
    EXPECT_GT(memo()->document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_FALSE(memo()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(memo()->font().pixelSize(), 19);
}

TEST_F(ZoomWindowTest, TypingChangesNothing)
{
    zoom.setText(u("見るだけ"));
    show();
    QTest::keyClicks(memo(), u("abc"));
    // With the cursor at one end of the text, one of these two keys has nothing to remove, so both
    // are pressed.
    QTest::keyClick(memo(), Qt::Key_Backspace);
    QTest::keyClick(memo(), Qt::Key_Delete);
    EXPECT_EQ(zoom.text(), u("見るだけ"));
    EXPECT_TRUE(zoom.isVisible());
}

TEST_F(ZoomWindowTest, EscapeAsksFirstWhenConfirmationIsOn)
{
    st.confirmClosing = true;
    show();
    fp.messages.expect({MsgAnswer::No});
    QTest::keyClick(memo(), Qt::Key_Escape);
    EXPECT_TRUE(zoom.isVisible());
    // Stops the test here if no message was shown, since shown[0] is read next.
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kReturnQuestion);

    fp.messages.expect({MsgAnswer::Yes});
    // Escape counts with Ctrl held too, and from the button as well as the memo.
    QTest::keyClick(cancelButton(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(zoom.isVisible());

    // The flag changes under a window already built, which must follow the new value.
    st.confirmClosing = false;
    show();
    QTest::keyClick(memo(), Qt::Key_Escape);
    EXPECT_FALSE(zoom.isVisible());
    // Still the two questions answered No and Yes; the last Escape added none.
    EXPECT_EQ(fp.messages.shown.size(), 2u);

    show();
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(zoom.isVisible());
}

TEST_F(ZoomWindowTest, CtrlBracketTogglesMaximised)
{
    show();
    QTest::keyClick(memo(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_TRUE(zoom.windowState() & Qt::WindowMaximized);
    // Sent while maximised, so a wrongly accepted Ctrl+Alt+[ would show as a restore.
    QTest::keyClick(cancelButton(), Qt::Key_BracketLeft, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(zoom.windowState() & Qt::WindowMaximized);
    QTest::keyClick(cancelButton(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_FALSE(zoom.windowState() & Qt::WindowMaximized);
}

} // namespace
