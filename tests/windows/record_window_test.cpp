#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "support/fake_platform.h"
#include "support/message_texts.h"
#include "support/test_helpers.h"
#include "ui/byte_line_edit.h"

namespace {

const char *const kViewMode = "閲覧モード";
const char *const kEditMode = "編集モード";

// For comparing with widget text, which is Unicode. Document lines are bytes in CP932, so Japanese
// text in them is written as escapes instead.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Mode = RecordWindow::Mode;

// Pads the number to two digits: "Edit" and 3 give "Edit03", the object name of the third field.
std::string slotName(const char *kind, int k)
{
    return QString::asprintf("%s%02d", kind, k).toStdString();
}

class RecordWindowTest : public ::testing::Test {
protected:
    DocumentState st;
    FakePlatform fp;
    Platform pf = fp.platform();
    ZoomWindow zoom{st, pf};
    RecordWindow w{st, pf, zoom};
    // The document the window is handed, over the lines and the file name of st.
    Document doc{st.documentLines, st.documentPath};
    // A record was saved into the lines in this opening.
    bool changed = false;

    RecordWindowTest()
    {
        st.documentPath = "/home/user/data/a.csv";
        // Each record saved goes into the lines, as the main window writes it.
        w.setWriteHandler([this](int row, const std::string &line) {
            st.documentLines[static_cast<std::size_t>(row)] = line;
            changed = true;
        });
    }

    // Opens the window on row as the main window does and does whileShown in it; the
    // window is closed as a cancel afterwards unless whileShown closed it.
    void open(Mode mode, int row, const std::function<void()> &whileShown)
    {
        bool shown = false;
        fp.modal.then([&](QDialog &d) {
            EXPECT_EQ(&d, &w);
            shown = true;
            whileShown();
        });
        // Nothing is saved yet in this opening.
        changed = false;
        EXPECT_TRUE(w.run(doc, row, mode));
        EXPECT_TRUE(shown);
    }

    QLabel *modeLabel() const { return child<QLabel>(w, "Label90"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(w, name); }
    // The temporary string from slotName lives until the end of the full expression, so c_str()
    // stays valid during the lookup.
    ByteLineEdit *edit(int k) const { return child<ByteLineEdit>(w, slotName("Edit", k).c_str()); }
    QLabel *label(int k) const { return child<QLabel>(w, slotName("Label", k).c_str()); }

    // Replaces a field's text by typing, as the user does.
    void retype(int k, const QString &text)
    {
        ByteLineEdit *e = edit(k);
        e->setFocus();
        // Select all and delete first, so the typing replaces the old text and an empty text
        // leaves the field empty.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        // One key press a character, carrying it as a keyboard or an input method would
        // (QTest::keyClicks knows Latin-1 only).
        for (const QChar ch : text) {
            // The character travels in the event's text and not in its key code. Each QChar is
            // sent by itself, so a character outside the basic plane would arrive as two halves.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &release);
        }
    }

    // Bytes and not text, so that a field can be compared directly with a part of a document line.
    std::string field(int k) const { return edit(k)->bytes(); }

    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    // Both halves must be shown, so a false result can mean that only one of them is hidden.
    bool slotShown(int k) const { return !label(k)->isHidden() && !edit(k)->isHidden(); }
};

TEST_F(RecordWindowTest, TitlesAreTheHeaderItemsCutAtSixteenBytes)
{
    // Item 4 is cut through its last character: 15 bytes and the lead byte of "あ". Item 6
    // is cut after whole characters, item 7 ends in a byte that is no character, which shows.
    st.documentLines = {"x,ABCDEFGHIJKLMNOPQRS,\"ab\",ABCDEFGHIJKLMNO\x82\xa0,ABCDEFGHIJKLMNOP,"
                        "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0,"
                        "ABCDEFGHIJKLMNO\x80",
                        "1,2,3,4,5,6,7"};
    open(Mode::View, 1, [&] {
        EXPECT_EQ(label(1)->text(), u("01 : x"));
        EXPECT_EQ(label(2)->text(), u("02 : ABCDEFGHIJKLMNOP"));
        EXPECT_EQ(label(3)->text(), u("03 : \"ab\""));
        EXPECT_EQ(st.recordLabels[4], "04 : ABCDEFGHIJKLMNO\x82");
        // The dangling lead byte stays in the table but is not shown.
        EXPECT_EQ(label(4)->text(), u("04 : ABCDEFGHIJKLMNO"));
        EXPECT_EQ(label(6)->text(), u("06 : ああああああああ"));
        EXPECT_EQ(label(7)->text(), u("07 : ABCDEFGHIJKLMNO") + QChar(0xF780));
        EXPECT_EQ(label(5)->text(), u("05 : ABCDEFGHIJKLMNOP"));
        EXPECT_EQ(label(33)->text(), QString());
        EXPECT_TRUE(w.windowTitle().endsWith(u("    /home/user/data/a.csv    現在位置 :     1")))
            << w.windowTitle().toStdString();
        EXPECT_TRUE(w.windowTitle().startsWith(u("Celdo (閲覧 / 編集)")));
    });
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, RecordLongerThanTheHeaderShowsNumberedTitles)
{
    st.documentLines = {"a,b,c", "1,2,3,4,5"};
    open(Mode::View, 1, [&] {
        EXPECT_EQ(st.recordFieldCount, 5);
        EXPECT_EQ(label(3)->text(), u("03 : c"));
        EXPECT_EQ(label(4)->text(), u("04 : "));
        EXPECT_EQ(label(5)->text(), u("05 : "));
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(slotShown(k)) << k;
        EXPECT_FALSE(slotShown(6));
        EXPECT_EQ(field(5), "5");
        // The slots above the record hold their numbers, never shown.
        EXPECT_EQ(field(6), "06 : ");
        EXPECT_EQ(field(33), "");
    });
}

TEST_F(RecordWindowTest, ThirtyTwoItemsShowAndThirtyThreeAreRefused)
{
    auto line = [](int items) {
        std::string s = "i";
        for (int k = 2; k <= items; ++k)
            s += ",i";
        return s;
    };
    st.documentLines = {line(32), line(32), line(33)};

    open(Mode::View, 1, [&] {
        EXPECT_EQ(st.recordFieldCount, 32);
        EXPECT_TRUE(slotShown(32));
        EXPECT_FALSE(slotShown(33));
    });

    // A refused line shows no window: the fake platform fails the test on any showing
    // it was given no script for.
    fp.messages.expect({MsgAnswer::Abort});
    EXPECT_FALSE(w.run(doc, 2, Mode::View));
    EXPECT_TRUE(st.recordLineRefused);
    EXPECT_EQ(st.recordFieldCount, 32);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_NE(fp.messages.shown[0].text.find("   2 行目の項目の数が，33 以上です。"),
              std::string::npos)
        << fp.messages.shown[0].text;

    // A refused header names line 0 and stops before any item is read.
    st.documentLines[0] = line(33);
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    EXPECT_FALSE(w.run(doc, 1, Mode::View));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   0 行目の項目の数が，33 以上です。", 0), 0u);
    EXPECT_EQ(fp.modal.shownTitles.size(), 1u);
}

TEST_F(RecordWindowTest, PreviousAndNextStopAtTheEndsAndRefillTheFields)
{
    st.documentLines = {"h1,h2", "a,b", "c,d"};
    open(Mode::Edit, 0, [&] {
        EXPECT_EQ(field(1), "h1");

        QTest::mouseClick(button("BtnPrev"), Qt::LeftButton);
        EXPECT_EQ(w.shownRow(), 0);
        EXPECT_EQ(field(1), "h1");
        EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     0")));

        QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
        QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
        EXPECT_EQ(w.shownRow(), 2);
        QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
        EXPECT_EQ(w.shownRow(), 2);
        EXPECT_EQ(field(2), "d");
        EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     2")));
    });
    EXPECT_EQ(st.documentLines, (std::vector<std::string>{"h1,h2", "a,b", "c,d"}));
    EXPECT_FALSE(changed);
}

TEST_F(RecordWindowTest, PageKeysMoveWithAnyModifier)
{
    st.documentLines = {"h1,h2", "a,b", "c,d"};
    open(Mode::Edit, 1, [&] {
        QTest::keyClick(edit(1), Qt::Key_PageDown);
        EXPECT_EQ(w.shownRow(), 2);
        EXPECT_EQ(field(1), "c");
        EXPECT_FALSE(edit(1)->isReadOnly());
        EXPECT_EQ(modeLabel()->text(), u(kEditMode));

        QTest::keyClick(edit(2), Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(w.shownRow(), 1);
        EXPECT_EQ(field(1), "a");
        EXPECT_EQ(field(2), "b");

        QTest::keyClick(button("BtnCancel"), Qt::Key_PageDown, Qt::AltModifier);
        EXPECT_EQ(w.shownRow(), 2);
    });
    EXPECT_EQ(st.documentLines[1], "a,b");
    EXPECT_EQ(st.documentLines[2], "c,d");
}

TEST_F(RecordWindowTest, SaveJoinsTheFieldsAsTypedAndCloses)
{
    st.documentLines = {"h1,h2,h3", "x,y,z", "p,q,r"};
    open(Mode::Edit, 1, [&] {
        retype(1, "a");
        retype(2, "b c");
        retype(3, "");
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });

    EXPECT_EQ(st.documentLines, (std::vector<std::string>{"h1,h2,h3", "a,b c,", "p,q,r"}));
    EXPECT_TRUE(changed);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, TypedEditsAreKeptWhenMovingInEditMode)
{
    const std::string question = "    保存しますか。              ";
    // How the move is given, the answer, and where that leaves the window and the line.
    const struct {
        const char *how;
        MsgAnswer answer;
        int row;
        const char *line1;
    } cases[] = {
        {"next", MsgAnswer::Yes, 2, "a,typed"}, {"next", MsgAnswer::No, 2, "a,b"},
        {"next", MsgAnswer::Cancel, 1, "a,b"},  {"pagedown", MsgAnswer::Yes, 2, "a,typed"},
        {"pageup", MsgAnswer::No, 0, "a,b"},    {"prev", MsgAnswer::Cancel, 1, "a,b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.answer)));
        st.documentLines = {"h1,h2", "a,b", "c,d"};
        fp.messages.clear();
        open(Mode::Edit, 1, [&] {
            retype(2, "typed");
            fp.messages.expect({c.answer});
            const std::string how = c.how;
            if (how == "next")
                QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
            else if (how == "prev")
                QTest::mouseClick(button("BtnPrev"), Qt::LeftButton);
            else
                QTest::keyClick(edit(2), how == "pagedown" ? Qt::Key_PageDown : Qt::Key_PageUp);
            EXPECT_EQ(w.shownRow(), c.row);
            EXPECT_TRUE(w.isVisible());
            // ｷｬﾝｾﾙ keeps the typed text where it was; a move shows the line moved to.
            const std::string shown = st.documentLines[static_cast<std::size_t>(c.row)];
            EXPECT_EQ(field(2), c.answer == MsgAnswer::Cancel ? std::string("typed")
                                                              : shown.substr(shown.find(',') + 1));
        });
        ASSERT_EQ(fp.messages.shown.size(), 1u);
        EXPECT_EQ(fp.messages.shown[0].text, question);
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(st.documentLines[1], c.line1);
        EXPECT_EQ(changed, c.answer == MsgAnswer::Yes);
    }

    // Untouched fields, or a field typed back to the line's text, move without a word; so
    // does the view mode.
    st.documentLines = {"h1,h2", "a,b", "c,d"};
    fp.messages.clear();
    open(Mode::Edit, 1, [&] {
        retype(2, "b");
        QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
        EXPECT_EQ(w.shownRow(), 2);
    });
    open(Mode::View, 1, [&] {
        QTest::keyClick(button("BtnCancel"), Qt::Key_PageDown);
        EXPECT_EQ(w.shownRow(), 2);
    });
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, CommasAndStrayQuotesInFieldsNeverSplitTheLine)
{
    // 至急,折返し: a comma outside quotes would make two items of one field.
    const QString urgent = QString::fromUtf8("至急,折返し");
    const std::string urgentBytes = "\x8e\x8a\x8b\x7d,\x90\xdc\x95\xd4\x82\xb5";
    const std::string ask = "    2 項目にカンマ（,）があります。\n\r"
                            "    項目を二重引用符（\"）で囲んで保存しますか。           ";

    // いいえ: nothing is saved, the window stays open on that field.
    st.documentLines = {"h1,h2,h3", "a,b,c"};
    open(Mode::Edit, 1, [&] {
        retype(2, urgent);
        button("BtnSave")->setFocus();
        fp.messages.expect({MsgAnswer::No});
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), edit(2));
    });
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{ask});
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(st.documentLines[1], "a,b,c");
    EXPECT_FALSE(changed);

    // はい: the field goes in enclosed, its own quotes doubled, and reads back as one item.
    fp.messages.clear();
    open(Mode::Edit, 1, [&] {
        retype(2, urgent);
        retype(3, "x,\"y\"");
        fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.messages.shown[1].text.rfind("    3 項目にカンマ", 0), 0u);
    EXPECT_EQ(st.documentLines[1], "a,\"" + urgentBytes + "\",\"x,\"\"y\"\"\"");
    EXPECT_TRUE(changed);

    // A stray double quote is refused, naming the item, before any question.
    st.documentLines = {"h1,h2,h3", "a,b,c"};
    fp.messages.clear();
    open(Mode::Edit, 1, [&] {
        retype(1, "p,q");
        retype(3, "5\"");
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), edit(3));
    });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_EQ(fp.messages.shown[0].text,
              "   3 項目の二重引用符（\"）の数が奇数です。\n\r"
              "   このままでは項目が区切れないため，保存できません。           ");
    EXPECT_EQ(st.documentLines[1], "a,b,c");

    // Quotes in pairs, with the commas inside them, go in as typed.
    fp.messages.clear();
    open(Mode::Edit, 1, [&] {
        retype(2, "\"b,c\"");
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st.documentLines[1], "a,\"b,c\",c");
}

TEST_F(RecordWindowTest, UntouchedItemsGoBackWithTheirOwnBytes)
{
    // ED40 and FA5C are the same character to a widget; FF is no CP932 byte and 81 is a
    // lead byte without its second byte.
    st.documentLines = {"h1,h2,h3,h4", "\xed\x40,\xfa\x5c,\xff\x81,old"};
    open(Mode::Edit, 1, [&] {
        EXPECT_EQ(edit(1)->text(), edit(2)->text());

        retype(4, "new");
        // A character CP932 cannot hold does not get in.
        QTest::sendKeyEvent(QTest::Click, edit(4), Qt::Key_Eacute, QString(QChar(0x00e9)),
                            Qt::NoModifier);
        EXPECT_EQ(edit(4)->text(), u("new"));
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
    });

    EXPECT_EQ(st.documentLines[1], "\xed\x40,\xfa\x5c,\xff\x81,new");
    EXPECT_TRUE(changed);
}

TEST_F(RecordWindowTest, LineLongerThan255BytesIsRefused)
{
    struct Case {
        const char *typed;
        bool saved;
    };
    for (const Case c : {Case{"cdef", false}, Case{"cde", true}}) {
        SCOPED_TRACE(c.typed);
        const std::string before = std::string(125, 'a') + "," + std::string(124, 'a') + ",b";
        st.documentLines = {"h1,h2,h3", before};
        fp.messages.clear();
        open(Mode::Edit, 1, [&] {
            retype(3, u("b") + u(c.typed));
            if (!c.saved)
                fp.messages.expect({MsgAnswer::Abort});
            QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
            if (c.saved) {
                EXPECT_EQ(st.documentLines[1].size(), 255u);
                EXPECT_TRUE(changed);
                EXPECT_FALSE(w.isVisible());
            } else {
                ASSERT_EQ(fp.messages.shown.size(), 1u);
                EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
                EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
                EXPECT_EQ(fp.messages.shown[0].text, texts::kLineTooLong);
                EXPECT_EQ(st.documentLines[1], before);
                EXPECT_FALSE(changed);
                EXPECT_TRUE(w.isVisible());
            }
        });
    }
}

TEST_F(RecordWindowTest, EnterDoesNothingWhenViewingAndAsksToSaveWhenEditing)
{
    st.documentLines = {"h1,h2", "a,b"};
    open(Mode::View, 1, [&] {
        QTest::keyClick(edit(1), Qt::Key_Return);
        QTest::keyClick(button("BtnCancel"), Qt::Key_Enter);
        EXPECT_TRUE(fp.messages.shown.empty());
        EXPECT_TRUE(w.isVisible());
    });

    open(Mode::Edit, 1, [&] {
        retype(1, "A");
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(edit(1), Qt::Key_Return);
        ASSERT_EQ(fp.messages.shown.size(), 1u);
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(fp.messages.shown[0].text, "    保存しますか。              ");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(st.documentLines[1], "a,b");

        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(edit(2), Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(fp.messages.shown.size(), 2u);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st.documentLines[1], "A,b");
    EXPECT_TRUE(changed);
}

TEST_F(RecordWindowTest, CtrlOrShiftEnterZoomsTheFocusedFieldOverTheWindow)
{
    st.documentLines = {"h1,h2", "\x82\xa0\x82\xa2,b"};
    w.setGeometry(40, 50, 620, 430);
    open(Mode::Edit, 1, [&] {
        // From a button before any field was zoomed: the zoom's text is still empty.
        button("BtnNext")->setFocus();
        fp.modal.then([&](QDialog &d) {
            EXPECT_EQ(&d, &zoom);
            EXPECT_EQ(zoom.text(), QString());
        });
        QTest::keyClick(button("BtnNext"), Qt::Key_Return, Qt::ControlModifier);

        edit(1)->setFocus();
        fp.modal.then([&](QDialog &d) {
            EXPECT_EQ(&d, &zoom);
            EXPECT_EQ(zoom.text(), u("あい"));
            EXPECT_EQ(zoom.geometry(), w.geometry());
        });
        QTest::keyClick(edit(1), Qt::Key_Return, Qt::ControlModifier);

        // What is typed shows, saved or not.
        retype(2, "typed");
        fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("typed")); });
        QTest::keyClick(edit(2), Qt::Key_Enter, Qt::ShiftModifier);

        // A button shows what the zoom showed last.
        button("BtnSave")->setFocus();
        fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("typed")); });
        QTest::keyClick(button("BtnSave"), Qt::Key_Return, Qt::ControlModifier);

        fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("あい")); });
        QTest::mouseDClick(edit(1), Qt::LeftButton);

        // The record window and the five zooms over it.
        EXPECT_EQ(fp.modal.shownTitles.size(), 1u + 5u);
        EXPECT_TRUE(fp.modal.scripts.empty());
        EXPECT_TRUE(fp.messages.shown.empty());
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(st.documentLines[1], "\x82\xa0\x82\xa2,b");
}

TEST_F(RecordWindowTest, ResizeKeepsTheFieldsClearOfTheRightEdge)
{
    st.documentLines = {"h1", "a"};
    open(Mode::View, 1, [&] {
        w.resize(800, 415);
        QApplication::processEvents();
        ASSERT_EQ(w.width(), 800);
        for (int k = 1; k <= 64; ++k)
            ASSERT_EQ(edit(k)->width(), 590) << k;
    });
}

TEST_F(RecordWindowTest, EscapeAsksFirstWhenConfirmationIsOn)
{
    st.documentLines = {"h1", "a"};
    st.confirmClosing = true;
    open(Mode::View, 1, [&] {
        fp.messages.expect({MsgAnswer::No, MsgAnswer::Yes});
        QTest::keyClick(edit(1), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(button("BtnPrev"), Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>(2, texts::kReturnQuestion)));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);

    st.confirmClosing = false;
    fp.messages.clear();
    open(Mode::View, 1, [&] {
        QTest::keyClick(edit(1), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(fp.messages.shown.empty());
}

// Esc, ｷｬﾝｾﾙ and the close box ask before typed fields are lost, as a move does: はい saves
// and closes, いいえ closes without saving, ｷｬﾝｾﾙ keeps the window with what was typed. With
// nothing typed, or in view mode, each closes at once as it always did.
TEST_F(RecordWindowTest, ClosingWithTypedFieldsAsksToSaveThem)
{
    const std::string question = "    保存しますか。              ";
    const struct {
        const char *way;
        std::function<void(RecordWindow &)> close;
    } ways[] = {
        {"Esc", [this](RecordWindow &) { QTest::keyClick(edit(1), Qt::Key_Escape); }},
        {"cancel",
         [this](RecordWindow &) { QTest::mouseClick(button("BtnCancel"), Qt::LeftButton); }},
        {"close box", [](RecordWindow &win) { win.close(); }},
    };
    const struct {
        MsgAnswer answer;
        bool closed;
        const char *line;
    } answers[] = {
        {MsgAnswer::Yes, true, "typed,b"},
        {MsgAnswer::No, true, "a,b"},
        {MsgAnswer::Cancel, false, "a,b"},
    };
    for (const auto &way : ways) {
        for (const auto &a : answers) {
            SCOPED_TRACE(std::string(way.way) + " " + std::to_string(static_cast<int>(a.answer)));
            st.documentLines = {"h1,h2", "a,b"};
            fp.messages.clear();
            bool open_ = true;
            open(Mode::Edit, 1, [&] {
                retype(1, u("typed"));
                fp.messages.expect({a.answer});
                way.close(w);
                open_ = w.isVisible();
                EXPECT_EQ(edit(1)->bytes(), "typed");
            });
            EXPECT_EQ(open_, !a.closed);
            EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{question});
            EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(st.documentLines[1], a.line);
            EXPECT_EQ(changed, a.answer == MsgAnswer::Yes);
        }
        // Nothing typed (a field typed back to what it held), or view mode: no question.
        for (const Mode mode : {Mode::Edit, Mode::View}) {
            st.documentLines = {"h1,h2", "a,b"};
            fp.messages.clear();
            bool open_ = true;
            open(mode, 1, [&] {
                if (mode == Mode::Edit)
                    retype(1, u("a"));
                way.close(w);
                open_ = w.isVisible();
            });
            EXPECT_FALSE(open_) << way.way;
            EXPECT_TRUE(fp.messages.shown.empty()) << way.way;
        }
    }
}

// A save refused after はい keeps the window open with the fields as typed.
TEST_F(RecordWindowTest, ARefusedSaveOnClosingKeepsTheWindow)
{
    st.documentLines = {"h1,h2", "a,b"};
    bool open_ = false;
    open(Mode::Edit, 1, [&] {
        retype(2, QString(129, QChar('x')));
        fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Abort});
        QTest::keyClick(edit(1), Qt::Key_Escape);
        open_ = w.isVisible();
        EXPECT_EQ(edit(2)->bytes(), std::string(129, 'x'));
        EXPECT_EQ(w.focusWidget(), edit(2));
        fp.messages.expect({MsgAnswer::No});
        QTest::mouseClick(button("BtnCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(open_);
    ASSERT_EQ(fp.messages.shown.size(), 3u);
    EXPECT_EQ(
        fp.messages.shown[1].text.rfind("   1 行目の，2 項目の文字数が１２８文字以上です。", 0),
        0u);
    EXPECT_EQ(st.documentLines[1], "a,b");
    EXPECT_FALSE(changed);
}

TEST_F(RecordWindowTest, UpAndDownWalkTheVisibleControls)
{
    st.documentLines = {"h1,h2", "a,b"};
    open(Mode::Edit, 1, [&] {
        edit(1)->setFocus();
        QTest::keyClick(edit(1), Qt::Key_Down);
        EXPECT_EQ(w.focusWidget(), edit(2));
        // Past the last slot shown, the hidden ones are skipped and the buttons come round.
        QTest::keyClick(edit(2), Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(w.focusWidget(), button("BtnCancel"));
        QTest::keyClick(button("BtnCancel"), Qt::Key_Up);
        EXPECT_EQ(w.focusWidget(), edit(2));
        QTest::keyClick(edit(2), Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(w.focusWidget(), edit(2));
        QTest::keyClick(edit(2), Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(w.focusWidget(), button("BtnCancel"));
        // BtnEdit is disabled in edit mode: Down steps over it.
        button("BtnNext")->setFocus();
        QTest::keyClick(button("BtnNext"), Qt::Key_Down);
        EXPECT_EQ(w.focusWidget(), button("BtnSave"));
    });
}

TEST_F(RecordWindowTest, EditButtonMakesTheRecordWritable)
{
    st.documentLines = {"h1,h2,h3", "a,b", "c,d,e"};
    open(Mode::View, 2, [&] {
        // Back to a shorter record: slot 3 stays shown with its number, read-only.
        QTest::mouseClick(button("BtnPrev"), Qt::LeftButton);
        ASSERT_EQ(modeLabel()->text(), u(kViewMode));
        ASSERT_TRUE(edit(1)->isReadOnly());
        ASSERT_FALSE(button("BtnSave")->isEnabled());

        QTest::mouseClick(button("BtnEdit"), Qt::LeftButton);
        EXPECT_EQ(modeLabel()->text(), u(kEditMode));
        EXPECT_TRUE(button("BtnSave")->isEnabled());
        EXPECT_FALSE(button("BtnEdit")->isEnabled());
        EXPECT_EQ(w.focusWidget(), button("BtnCancel"));
        EXPECT_FALSE(edit(1)->isReadOnly());
        EXPECT_FALSE(edit(2)->isReadOnly());
        EXPECT_TRUE(edit(3)->isReadOnly());
        EXPECT_EQ(field(3), "03 : ");

        retype(2, "B");
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
    });
    EXPECT_EQ(st.documentLines[1], "a,B");
}

TEST_F(RecordWindowTest, RefusedLineAfterAMoveCannotBeOverwritten)
{
    // Line 2 holds 33 items.
    std::string refused = "e";
    for (int k = 2; k <= 33; ++k)
        refused += ",e";
    st.documentLines = {"h1,h2", "a,b", refused, "c,d"};
    const std::vector<std::string> before = st.documentLines.toStrings();
    open(Mode::Edit, 1, [&] {
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button("BtnNext"), Qt::LeftButton);
        EXPECT_EQ(w.shownRow(), 2);
        EXPECT_TRUE(st.recordLineRefused);
        EXPECT_EQ(field(1), "a");
        EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     2")));
        EXPECT_TRUE(w.rejectedLineShown());

        const std::string refusal =
            "   2 行目は行の検査で拒否されたため，保存できません。           ";
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Abort});
        QTest::keyClick(edit(1), Qt::Key_Return);
        ASSERT_EQ(fp.messages.shown.size(), 3u);
        EXPECT_EQ(fp.messages.shown[0].text, refusal);
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
        EXPECT_EQ(fp.messages.shown[2].text, refusal);
        EXPECT_EQ(st.documentLines, before);
        EXPECT_FALSE(changed);
        EXPECT_TRUE(w.isVisible());

        // A good line clears the refusal.
        QTest::keyClick(edit(1), Qt::Key_PageDown);
        EXPECT_EQ(w.shownRow(), 3);
        EXPECT_FALSE(w.rejectedLineShown());
        retype(2, "D");
        QTest::mouseClick(button("BtnSave"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st.documentLines[3], "c,D");
    EXPECT_EQ(st.documentLines[2], before[2]);
}

} // namespace
