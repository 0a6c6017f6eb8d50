// Find, find again and jump, driven through the main window's menus and the dialogs' own
// controls.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "navigation/find_dialog.h"
#include "navigation/jump_dialog.h"
#include "navigation/recent_combo.h"
#include "support/document_fixture.h"
#include "ui/byte_line_edit.h"

namespace {

// Compared whole with the text of the message box, so the padding spaces on both sides count as
// part of the expected text.
const char *kNotFound = "    検索文字はありませんでした。           ";
const char *kJumpRange = "   ジャンプの設定が範囲外です。           ";

// Owns the two dialogs and drives them through the inherited main window w. As members of the
// derived struct they are destroyed before the members of the base fixture. The helpers are static
// where they need only the dialog that is handed to them, so queued handlers can call them without
// capturing the fixture.
struct NavigationTest : DocumentFixture {
    std::unique_ptr<JumpDialog> jump;
    std::unique_ptr<FindDialog> find;

    // A new main window with the document of these lines.
    void open(const std::vector<std::string> &lines)
    {
        start();
        // The qualification is needed: the one-argument open() of this struct hides the inherited
        // one with a path and bytes.
        DocumentFixture::open("/d/a.csv", fileOf(lines));
    }
    // A new main window with an empty document, then the lines "no", "1" .. count - 1 opened.
    void openNumbered(int count)
    {
        std::string bytes = "no\r\n";
        for (int i = 1; i < count; ++i)
            bytes += std::to_string(i) + "\r\n";
        // Comes first because it makes the window; the call after it then replaces the empty
        // document.
        open({});
        DocumentFixture::open("/d/a.csv", bytes);
    }
    // Both dialogs name their combo box and buttons alike, so these lookups serve either one.
    static RecentCombo *combo(const QDialog &d) { return child<RecentCombo>(d, "ComboBox1"); }
    static QPushButton *button(const QDialog &d, const char *name)
    {
        return child<QPushButton>(d, name);
    }
    // Types text into the dialog's combo box, replacing what it held, one key at a time as
    // the keyboard gives it (any character, not only ASCII).
    static void type(QDialog &d, const QString &text)
    {
        // The key events only insert, so without this the new text would join the old. With an
        // empty text this line is all that happens, and the box is left empty.
        combo(d)->edit()->clear();
        typeMore(d, text);
    }
    static void typeMore(QDialog &d, const QString &text)
    {
        for (const QChar ch : text) {
            // The line edit takes the character from the event's text, not from the key code,
            // which is why an unknown key will do for 表 as well as for "a". Sending is
            // synchronous, so the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(combo(d)->edit(), &press);
        }
    }
    // Goes to the edit inside the combo box, not to the dialog: the same key sent to the dialog
    // itself confirms nothing.
    static void enter(QDialog &d) { QTest::keyClick(combo(d)->edit(), Qt::Key_Return); }
    // The next find dialog: types text and presses Enter.
    void findWith(const char *text)
    {
        // The handler is queued before the menu is triggered, because the dialog opens and is
        // answered within trigger(). Once that returns, the search is over and its result can be
        // checked.
        fp.modal.then([text](QDialog &d) {
            type(d, QString::fromUtf8(text));
            enter(d);
        });
        action("MenuFind")->trigger();
    }
    // Enter is sent once, so this suits texts that the dialog takes. A refused text leaves it open
    // and needs a handler of its own.
    void jumpWith(const char *text)
    {
        fp.modal.then([text](QDialog &d) {
            type(d, QString::fromUtf8(text));
            enter(d);
        });
        action("MenuJump")->trigger();
    }
    // Ctrl+L as the user presses it in the main window.
    void findAgainKey()
    {
        // Qt matches a window's shortcuts only while that window is active, so the main window is
        // activated before the key is sent.
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    }
    // Blank entries are kept, so a history that is not yet full shows up as empty strings at the
    // end.
    static std::vector<std::string> listOf(const QDialog &d)
    {
        const RecentCombo *box = combo(d);
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i)
            out.push_back(box->itemText(i).toStdString());
        return out;
    }
    std::vector<std::string> findHistory() const
    {
        // Slots 1 to 3 are compared, the most recent text first; slot 0 is left out.
        const auto &h = w->state().findHistory;
        return {h[1], h[2], h[3]};
    }
    std::vector<std::string> jumpHistory() const
    {
        const auto &h = w->state().jumpHistory;
        return {h[1], h[2], h[3]};
    }

protected:
    void addWindows(WindowSet &windows) override
    {
        // Needs w to exist, since both dialogs are built on its state. The set receives plain
        // pointers while ownership stays here, and a further call would destroy the earlier pair.
        jump = std::make_unique<JumpDialog>(w->state(), pf);
        find = std::make_unique<FindDialog>(w->state(), pf);
        windows.jump = jump.get();
        windows.find = find.get();
    }
};

TEST_F(NavigationTest, DialogsLookAsDesignedAndAreCentred)
{
    open({"a"});
    EXPECT_EQ(find->windowTitle().toStdString(), "Celdo (検索)");
    EXPECT_EQ(find->size(), QSize(442, 103));
    EXPECT_EQ(child<QLabel>(*find, "Label1")->text().toStdString(), "検索文字");
    EXPECT_EQ(child<QLabel>(*find, "Label2")->text().toStdString(), "(半角64文字)");
    EXPECT_EQ(combo(*find)->geometry(), QRect(105, 10, 200, 26));
    EXPECT_EQ(combo(*find)->edit()->maxBytes(), 64);
    EXPECT_EQ(button(*find, "BtnOk")->text().toStdString(), "OK(&O)");
    EXPECT_EQ(button(*find, "BtnCancel")->text().toStdString(), "ｷｬﾝｾﾙ");
    EXPECT_EQ(jump->windowTitle().toStdString(), "Celdo (ｼﾞｬﾝﾌﾟ)");
    EXPECT_EQ(jump->size(), QSize(342, 103));
    EXPECT_EQ(child<QLabel>(*jump, "Label1")->text().toStdString(), "行番号");
    EXPECT_EQ(combo(*jump)->edit()->maxBytes(), 5);
    EXPECT_EQ(button(*jump, "BtnOk")->geometry(), QRect(220, 11, 100, 25));
    // A screen reader names the text being typed as it names the combo box.
    for (const auto &[dialog, name] :
         {std::pair<QDialog *, const char *>{find.get(), "検索文字"}, {jump.get(), "行番号"}}) {
        // Checked on both, because the keyboard focus is in the inner edit while the label belongs
        // to the box around it.
        EXPECT_EQ(combo(*dialog)->accessibleName().toStdString(), name);
        EXPECT_EQ(combo(*dialog)->edit()->accessibleName().toStdString(), name);
    }

    fp.modal.then([](QDialog &d) {
        // The first jump after start-up offers line 0.
        EXPECT_EQ(combo(d)->currentText().toStdString(), "0");
        EXPECT_EQ(listOf(d), (std::vector<std::string>{"0", "", ""}));
        EXPECT_EQ(child<QLabel>(d, "Label2")->text().toStdString(), "(0-9999)");
        // Centred on a 1024 by 768 screen: x is 682 / 2 = 341 and y is 665 / 2 = 332, the half
        // dropped by integer division.
        EXPECT_EQ(d.pos(), QPoint((1024 - 342) / 2, (768 - 103) / 2));
        QTest::keyClick(button(d, "BtnCancel"), Qt::Key_Escape);
    });
    action("MenuJump")->trigger();
    EXPECT_EQ(fp.modal.shownTitles, (std::vector<std::string>{"Celdo (ｼﾞｬﾝﾌﾟ)"}));
}

TEST_F(NavigationTest, FindHitsTheSelectedLineFindAgainMovesOnAndNeitherWraps)
{
    open({"no,name", "1,abc", "2,xyz", "3,abc"});
    EXPECT_FALSE(action("MenuReFind")->isEnabled());
    w->selectLine(1);
    fp.modal.then([](QDialog &d) {
        EXPECT_EQ(listOf(d), (std::vector<std::string>{"", "", ""}));
        type(d, QStringLiteral("abc"));
        enter(d);
        EXPECT_FALSE(d.isVisible());
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(w->selectedLine(), 1);
    EXPECT_TRUE(action("MenuReFind")->isEnabled());
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"abc", "", ""}));

    findAgainKey();
    EXPECT_EQ(w->selectedLine(), 3);
    // Find again records its text as well, and a repeated text is not merged with the entry before
    // it.
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"abc", "abc", ""}));

    fp.messages.expect({MsgAnswer::Ok});
    action("MenuReFind")->trigger();
    // Stops the test here if no message came, since the next lines index into the list.
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, kNotFound);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"abc", "abc", "abc"}));

    // Only a line above holds the text: no hit, the selection stays.
    fp.messages.expect({MsgAnswer::Ok});
    findWith("xyz");
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_EQ(fp.messages.shown.size(), 2u);
    // The history holds three texts: "xyz" enters at the front and the oldest "abc" drops out.
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"xyz", "abc", "abc"}));

    // Letter case counts.
    w->selectLine(0);
    fp.messages.expect({MsgAnswer::Ok});
    findWith("ABC");
    EXPECT_EQ(w->selectedLine(), 0);
}

TEST_F(NavigationTest, FindDialogOffersTheHistoryAndCancelSearchesNothing)
{
    open({"no,name", "1,abc", "2,abc"});
    findWith("abc");
    findAgainKey();
    fp.modal.then([](QDialog &d) {
        EXPECT_EQ(combo(d)->currentText().toStdString(), "abc");
        EXPECT_EQ(listOf(d), (std::vector<std::string>{"abc", "abc", ""}));
        type(d, QStringLiteral("zzz"));
        QTest::keyClick(combo(d)->edit(), Qt::Key_Escape); // no question, whatever is set
    });
    // With this set, Esc in the dialog must still close it without asking. The single message
    // found at the end of the test confirms that none was shown here.
    w->state().confirmClosing = true;
    w->selectLine(0);
    action("MenuFind")->trigger();
    // Cancel empties the search text rather than keeping "abc" or taking "zzz", and leaves the
    // history alone.
    EXPECT_TRUE(w->state().findText.empty());
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"abc", "abc", ""}));
    EXPECT_EQ(w->selectedLine(), 0);

    // After the cancel, find again searches the empty text: never a hit, and the empty text
    // goes into the history.
    fp.messages.expect({MsgAnswer::Ok});
    action("MenuReFind")->trigger();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{kNotFound}));
    EXPECT_EQ(findHistory(), (std::vector<std::string>{"", "abc", "abc"}));
}

// Keys that reach the dialog itself, with no control focused: Enter presses nothing and leaves
// the result as it was, Ctrl+[ leaves the size, Esc is ｷｬﾝｾﾙ and empties the result.
TEST_F(NavigationTest, KeysOnTheDialogItselfLeaveEnterToNothingAndEscCancels)
{
    open({"no,name", "1,abc"});
    // The member pointer names the field each dialog writes its result to, so one loop can check
    // both.
    const struct {
        const char *menu;
        std::string DocumentState::*result;
    } cases[] = {{"MenuFind", &DocumentState::findText}, {"MenuJump", &DocumentState::jumpText}};
    for (const auto &c : cases) {
        DocumentState &st = w->state();
        fp.modal.then([&st, &c](QDialog &d) {
            const std::string before = st.*c.result;
            // If the result were already "1", an Enter that wrongly took the typed text would go
            // unnoticed. The assertion leaves only the handler, not the whole test.
            ASSERT_NE(before, "1") << c.menu;
            type(d, QStringLiteral("1"));
            QTest::keyClick(&d, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << c.menu;
            EXPECT_EQ(st.*c.result, before) << c.menu;
            QTest::keyClick(&d, Qt::Key_BracketLeft, Qt::ControlModifier);
            EXPECT_FALSE(d.isMaximized()) << c.menu;
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible()) << c.menu;
        });
        action(c.menu)->trigger();
        EXPECT_TRUE((st.*c.result).empty()) << c.menu;
        EXPECT_TRUE(fp.messages.shown.empty()) << c.menu;
    }
}

TEST_F(NavigationTest, CloseBoxSearchesTheMostRecentTextAndCancelNeverEnablesFindAgain)
{
    open({"no,name", "1,abc", "2,abc"});
    fp.modal.then([](QDialog &d) { QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton); });
    action("MenuFind")->trigger();
    // Find again needs a search that was really made; a cancelled dialog does not count.
    EXPECT_FALSE(action("MenuReFind")->isEnabled());

    findWith("abc");
    w->selectLine(0);
    fp.modal.then([](QDialog &d) {
        type(d, QStringLiteral("typed"));
        d.close(); // the window's close box
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(w->state().findText, "abc");
    EXPECT_EQ(w->selectedLine(), 1);

    // A failed opening disables find again.
    fp.files.files["/d/bad.csv"] = "a,b\r\n1\r\n";
    fp.messages.expect({MsgAnswer::Abort});
    fp.dialogs.openAnswers.push_back("/d/bad.csv");
    action("MenuFileOpen")->trigger();
    EXPECT_FALSE(action("MenuReFind")->isEnabled());
}

TEST_F(NavigationTest, FindGivesBytesAndTheGridFollows)
{
    // 表 is 0x95 0x5C: a search for "\" passes over it to a backslash of its own.
    open({"no,name", "1,\x95\x5C", "2,\"x,y\"", "3,C:\\"});
    combo(*find)->edit()->setBytes("\x95\x5C");
    fp.modal.then([](QDialog &d) {
        type(d, QStringLiteral("\\"));
        enter(d);
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(w->selectedLine(), 3);
    w->selectLine(1);

    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    ASSERT_TRUE(w->gridHoldsFile());
    findWith(",");
    EXPECT_EQ(w->selectedLine(), 1);
    action("MenuReFind")->trigger();
    EXPECT_EQ(w->selectedLine(), 2);
    EXPECT_EQ(child<GridView>(*w, "StringGrid1")->currentGridRow(), 3);

    // Double-byte text up to the byte limit comes back as its bytes; past it nothing is added.
    fp.modal.then([](QDialog &d) {
        type(d, QString(40, QChar(0x8868))); // 表 40 times: 80 bytes typed
        // 64 bytes hold 32 of the double-byte characters; the other 8 typed are refused whole,
        // never cut in half.
        EXPECT_EQ(combo(d)->bytes().size(), 64u);
        typeMore(d, QStringLiteral("\u00e9")); // é: CP932 has no place for it
        EXPECT_EQ(combo(d)->currentText().size(), 32);
        enter(d);
    });
    fp.messages.expect({MsgAnswer::Ok});
    action("MenuFind")->trigger();
    std::string expected;
    for (int i = 0; i < 32; ++i)
        expected += "\x95\x5C";
    EXPECT_EQ(w->state().findText, expected);
    EXPECT_EQ(w->selectedLine(), 2);
}

TEST_F(NavigationTest, JumpSelectsTheLineOrTheLastAndKeepsItsHistory)
{
    openNumbered(20);
    w->selectLine(5);
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    jumpWith("50");
    // 50 is within the permitted 0-9999 but past the end, so the jump stops at the last line
    // without a message.
    EXPECT_EQ(w->selectedLine(), 19);
    EXPECT_EQ(child<GridView>(*w, "StringGrid1")->currentGridRow(), 20);
    // The "0" offered at start-up is a real entry and moves down when "50" comes in.
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"50", "0", ""}));

    jumpWith("+0");
    EXPECT_EQ(w->selectedLine(), 0);
    jumpWith("$A");
    EXPECT_EQ(w->selectedLine(), 10);
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"$A", "+0", "50"}));

    // Cancel: no jump and no history entry.
    fp.modal.then([](QDialog &d) {
        EXPECT_EQ(listOf(d), (std::vector<std::string>{"$A", "+0", "50"}));
        type(d, QStringLiteral("3"));
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    action("MenuJump")->trigger();
    EXPECT_EQ(w->selectedLine(), 10);
    EXPECT_TRUE(w->state().jumpText.empty());
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"$A", "+0", "50"}));
}

TEST_F(NavigationTest, JumpRefusesTextsThatAreNoLineNumberAndStaysOpen)
{
    openNumbered(20);
    w->selectLine(4);
    // Two kinds of refusal: a number outside 0-9999, such as 10000 or $FFFF (65535), gives a
    // warning with Abort, and a text that is no number gives an error with OK that quotes it. The
    // texts keep to the five bytes the box accepts.
    const struct {
        const char *text;
        MsgKind kind;
        const char *message;
    } cases[] = {
        {"10000", MsgKind::Warning, kJumpRange},
        {"-1", MsgKind::Warning, kJumpRange},
        {"$FFFF", MsgKind::Warning, kJumpRange},
        {"abc", MsgKind::Error, "'abc' は整数ではありません"},
        {"     ", MsgKind::Error, "'     ' は整数ではありません"},
        {"", MsgKind::Error, "'' は整数ではありません"},
    };
    fp.modal.then([&cases, this](QDialog &d) {
        for (const auto &c : cases) {
            // One dialog stays open through all the cases, so the messages are cleared to leave
            // just one to check each time.
            fp.messages.clear();
            fp.messages.expect({c.kind == MsgKind::Warning ? MsgAnswer::Abort : MsgAnswer::Ok});
            type(d, QString::fromUtf8(c.text));
            QTest::mouseClick(button(d, "BtnOk"), Qt::LeftButton);
            ASSERT_EQ(fp.messages.shown.size(), 1u) << c.text;
            EXPECT_EQ(fp.messages.shown[0].text, c.message);
            EXPECT_EQ(fp.messages.shown[0].kind, c.kind);
            EXPECT_EQ(fp.messages.shown[0].buttons,
                      c.kind == MsgKind::Warning ? MsgButtons::Abort : MsgButtons::Ok);
            EXPECT_TRUE(d.isVisible()) << c.text;
            EXPECT_EQ(combo(d)->currentText().toStdString(), c.text);
        }
        // After the last refusal the dialog is still open; Esc ends it with no jump and no history
        // entry.
        QTest::keyClick(button(d, "BtnOk"), Qt::Key_Escape);
    });
    action("MenuJump")->trigger();
    EXPECT_EQ(w->selectedLine(), 4);
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"0", "", ""}));

    // The close box jumps to the most recent entry; the history takes the text typed.
    fp.modal.then([](QDialog &d) {
        type(d, QStringLiteral("7"));
        d.close();
    });
    action("MenuJump")->trigger();
    EXPECT_EQ(w->selectedLine(), 0);
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"7", "0", ""}));
}

TEST_F(NavigationTest, EmptyDocumentHasNothingToFindOrJumpTo)
{
    fp.files.files["/d/e.csv"] = "";
    open({"x"});
    fp.dialogs.openAnswers.push_back("/d/e.csv");
    action("MenuFileOpen")->trigger();
    ASSERT_TRUE(action("MenuFind")->isEnabled());
    // One answer is queued, for the find. The jump that follows shows no message.
    fp.messages.expect({MsgAnswer::Ok});
    findWith("x");
    jumpWith("3");
    // -1 means that no line is selected. The jump is dropped altogether, so "3" does not reach the
    // history either.
    EXPECT_EQ(w->selectedLine(), -1);
    EXPECT_EQ(jumpHistory(), (std::vector<std::string>{"0", "", ""}));
}

} // namespace
