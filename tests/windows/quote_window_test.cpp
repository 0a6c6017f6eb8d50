// The quote conversion window, launched from the main window and driven through its buttons.
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "restructure/quote_window.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"

namespace {

// Here open loads a document first, as the command works on lines already held. The window's
// handler is queued before the command is triggered, because the window runs inside trigger().
struct QuoteWindowTest : WindowFixture<QuoteWindow, &WindowSet::quotes> {
    void open(const std::string &bytes) { openFresh("/d/doc.csv", bytes); }
    // Runs the conversion command on line row with f as what the user does in the window.
    void convert(int row, const std::function<void(QuoteWindow &)> &f)
    {
        // Row counts from 0 with the header as row 0. The selection is made first because the
        // tests expect lastRow() to give this row back after the window closes.
        w->selectLine(row);
        fp.modal.then([f](QDialog &d) { f(static_cast<QuoteWindow &>(d)); });
        action("MenuConvert")->trigger();
    }
};

// It opens on its list: one Enter must not convert the whole document.
TEST_F(QuoteWindowTest, OpensWithTheListFocusedAndEnterChangesNothing)
{
    open("A,B\r\n1,2\r\n");
    bool listFocused = false;
    convert(1, [&](QuoteWindow &d) {
        // Read before the key press, so it shows where the window itself put the focus.
        listFocused = d.focusWidget() == list(d);
        QTest::keyClick(list(d), Qt::Key_Return);
    });
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"A,B", "1,2"}));
    EXPECT_FALSE(changed());
}

TEST_F(QuoteWindowTest, AddingAndRemovingGoesThroughEveryLine)
{
    open("A,B\r\n1,2\r\n3,4\r\n");
    int listed = 0, selected = -1;
    std::string firstShown;
    // Opened from row 2, yet the window's own list starts on row 0. list(d) is the list in the
    // window, list() further down the one in the main window.
    convert(2, [&](QuoteWindow &d) {
        listed = list(d)->model()->rowCount();
        const QModelIndexList sel = list(d)->selectionModel()->selectedIndexes();
        selected = sel.isEmpty() ? -1 : sel.first().row();
        firstShown = list(d)->model()->index(0, 0).data().toString().toStdString();
        QTest::mouseClick(button(d, "BtnQuatationAddSave"), Qt::LeftButton);
    });
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (型式変換)");
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(firstShown, "A,B");
    EXPECT_EQ(st().documentLines,
              (std::vector<std::string>{"\"A\",\"B\"", "\"1\",\"2\"", "\"3\",\"4\""}));
    EXPECT_EQ(lastRow(), 2);
    EXPECT_TRUE(changed());
    // Read through the main window's model, to show that the list displays the converted lines and
    // not just that the document holds them.
    EXPECT_EQ(list()->model()->index(1, 0).data().toString(), QStringLiteral("\"1\",\"2\""));
    EXPECT_EQ(w->selectedLine(), 2);

    // Run from row 1 this time, so the lastRow() of 1 below cannot be left over from the first
    // conversion. Taking the quotes off gives back the opening lines, header included.
    convert(1, [&](QuoteWindow &d) {
        QTest::mouseClick(button(d, "BtnQuatationDelSave"), Qt::LeftButton);
    });
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"A,B", "1,2", "3,4"}));
    EXPECT_EQ(lastRow(), 1);
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(QuoteWindowTest, ARefusalClosesTheWindowWithTheDocumentAsItWas)
{
    std::string bytes;
    // Ten rows, 0 to 9, with the stray quote in row 5, item 2. The warning counts rows from 0 and
    // items from 1. Rows 0 to 4 could be quoted, so finding them unchanged shows that a refusal
    // does not leave the document half converted.
    for (int i = 0; i < 10; ++i)
        bytes += (i == 5 ? std::string("5,a\"b") : std::to_string(i) + ",v") + "\r\n";
    open(bytes);
    // A copy of the lines taken before the command, so that the comparison is not made with the
    // document itself.
    const std::vector<std::string> before = st().documentLines.toStrings();
    bool closed = false;
    convert(3, [&](QuoteWindow &d) {
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button(d, "BtnQuatationAddSave"), Qt::LeftButton);
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(
        fp.messages.shown[0].text,
        "   5 行目の，2 項目で，途中に \" があります。\n\r   （ただし先頭行は 0 行です。）\n\r");
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_EQ(st().documentLines, before);
    EXPECT_FALSE(changed());
    EXPECT_EQ(lastRow(), 3);
    EXPECT_EQ(w->selectedLine(), 3);
}

TEST_F(QuoteWindowTest, AConversionThatWouldChangeAnItemIsRefusedWhole)
{
    const std::string kReminder = "\n\r" + texts::kRowZeroReminder;
    // Each case is refused for one item alone; the other items in its lines are short and plain,
    // so the row and item in the warning point to that one.
    const struct {
        std::string bytes;
        const char *button;
        std::string warning;
    } cases[] = {
        // Without its quotes "a,b" would be two items.
        {"h,i,j\r\n\"a,b\",c,d\r\n", "BtnQuatationDelSave",
         "   1 行目の，1 項目で，途中に , があります。" + kReminder},
        // Quoted, an item of 127 bytes would be 129, which no open takes.
        {"h,i\r\n1,2\r\n" + std::string(127, 'x') + ",z\r\n", "BtnQuatationAddSave",
         "   2 行目の，1 項目の文字数が１２８文字以上です。" + kReminder},
        // A last item of 125 bytes would be 127 with quotes, which could not be removed again.
        {"h,i\r\n1," + std::string(125, 'y') + "\r\n", "BtnQuatationAddSave",
         "   1 行目の，2 項目の文字数が１２６文字以上です。" + kReminder},
    };
    for (const auto &c : cases) {
        open(c.bytes);
        // Warnings from the previous case would otherwise still be in the list, which must hold
        // exactly one text.
        fp.messages.clear();
        const std::vector<std::string> before = st().documentLines.toStrings();
        convert(0, [&](QuoteWindow &d) {
            fp.messages.expect({MsgAnswer::Abort});
            QTest::mouseClick(button(d, c.button), Qt::LeftButton);
        });
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{c.warning});
        EXPECT_EQ(st().documentLines, before);
        EXPECT_FALSE(changed());
    }

    // An item of 126 bytes takes its quotes, and they come off again.
    open("h,i\r\n" + std::string(126, 'x') + ",z\r\n");
    fp.messages.clear();
    const std::vector<std::string> before = st().documentLines.toStrings();
    convert(1, [&](QuoteWindow &d) {
        QTest::mouseClick(button(d, "BtnQuatationAddSave"), Qt::LeftButton);
    });
    EXPECT_EQ(st().documentLines[1], "\"" + std::string(126, 'x') + "\",\"z\"");
    convert(1, [&](QuoteWindow &d) {
        QTest::mouseClick(button(d, "BtnQuatationDelSave"), Qt::LeftButton);
    });
    EXPECT_EQ(st().documentLines, before);
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(QuoteWindowTest, CancelEscAndMaximiseChangeNothing)
{
    open("A,B\r\n1,2\r\n");
    st().confirmClosing = true;
    bool maximised = false, afterNo = false;
    QRect where;
    convert(1, [&](QuoteWindow &d) {
        QTest::keyClick(list(d), Qt::Key_BracketLeft, Qt::ControlModifier);
        maximised = d.isMaximized();
        // The same keys bring the window back to its normal size, from a button this time. This
        // has to come before the move, so that the place recorded is that of the normal window.
        QTest::keyClick(button(d, "BtnCancel"), Qt::Key_BracketLeft, Qt::ControlModifier);
        d.move(60, 70);
        // Lets the move's events be handled before the position is read.
        QApplication::processEvents();
        where = QRect(d.pos(), d.size());
        QTest::keyClick(button(d, "BtnQuatationAddSave"), Qt::Key_Return); // no action of its own
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(button(d, "BtnQuatationDelSave"), Qt::Key_Escape);
        afterNo = d.isVisible();
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(d), Qt::Key_Escape);
    });
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(afterNo);
    // The place is kept although the window was left by Esc without converting. These three values
    // are compared with what the window reported just before it closed.
    EXPECT_EQ(st().placementLeft[kWinConvert], where.x());
    EXPECT_EQ(st().placementTop[kWinConvert], where.y());
    EXPECT_EQ(st().placementHeight[kWinConvert], where.height());

    st().confirmClosing = false;
    // With confirmations off no answer is queued: the Cancel button closes the window directly.
    convert(0, [&](QuoteWindow &d) { QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton); });
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"A,B", "1,2"}));
    EXPECT_FALSE(changed());
    EXPECT_EQ(lastRow(), 0);
}

} // namespace
