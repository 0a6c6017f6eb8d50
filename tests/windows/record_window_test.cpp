#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "ui/byte_line_edit.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "support/fake_platform.h"

namespace {

const char *const kViewMode = "閲覧モード";
const char *const kEditMode = "編集モード";

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

class RecordWindowTest : public ::testing::Test {
protected:
    DocumentState st;
    FakePlatform fp;
    Platform pf = fp.platform();
    ZoomWindow zoom{st, pf};
    RecordWindow w{st, pf, zoom};

    RecordWindowTest() { st.FileName = "/home/user/data/a.csv"; }

    // The main window's view and edit preparation, step by step; false when it stops
    // because a line was refused.
    bool prepare(bool editMode, int row)
    {
        w.Label90->setText(u(editMode ? kEditMode : kViewMode));
        w.BtnEdit->setEnabled(!editMode);
        w.BtnSave->setEnabled(editMode);
        if (editMode)
            w.EditBoxReadOnlyTrue();
        st.LoadError = false;
        w.TitleKoumokuSet();
        if (st.LoadError)
            return false;
        st.CurrentRow = static_cast<std::int16_t>(row);
        w.EditKoumokuSet();
        if (st.LoadError)
            return false;
        if (editMode)
            w.EditBoxReadOnlyFalse();
        else
            w.EditBoxReadOnlyTrue();
        w.DispKoumokuSet();
        w.setPositionCaption();
        st.Changed = false;
        return true;
    }

    void open(bool editMode, int row)
    {
        ASSERT_TRUE(prepare(editMode, row));
        w.show();
        QApplication::processEvents();
    }

    // Replaces a field's text by typing, as the user does.
    void retype(int k, const QString &text)
    {
        ByteLineEdit *e = w.edit(k);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
    }

    std::string field(int k) const { return w.edit(k)->bytes(); }

    bool slotShown(int k) const
    {
        return !w.label(k)->isHidden() && !w.edit(k)->isHidden();
    }
};

TEST_F(RecordWindowTest, TitlesAreTheHeaderItemsCutAtSixteenBytes)
{
    // Item 4 is cut through its last character: 15 bytes and the lead byte of "あ". Item 6
    // is cut after whole characters, item 7 ends in a byte that is no character, which shows.
    st.FileLines = {"x,ABCDEFGHIJKLMNOPQRS,\"ab\",ABCDEFGHIJKLMNO\x82\xa0,ABCDEFGHIJKLMNOP,"
                    "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0,"
                    "ABCDEFGHIJKLMNO\x80",
                    "1,2,3,4,5,6,7"};
    open(false, 1);

    EXPECT_EQ(w.label(1)->text(), u("01 : x"));
    EXPECT_EQ(w.label(2)->text(), u("02 : ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(w.label(3)->text(), u("03 : \"ab\""));
    EXPECT_EQ(st.TitleKoumoku[4], "04 : ABCDEFGHIJKLMNO\x82");
    // The dangling lead byte stays in the table but is not shown.
    EXPECT_EQ(w.label(4)->text(), u("04 : ABCDEFGHIJKLMNO"));
    EXPECT_EQ(w.label(6)->text(), u("06 : ああああああああ"));
    EXPECT_EQ(w.label(7)->text(), u("07 : ABCDEFGHIJKLMNO") + QChar(0xF780));
    EXPECT_EQ(w.label(5)->text(), u("05 : ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(w.label(33)->text(), QString());
    EXPECT_TRUE(w.windowTitle().endsWith(u("    /home/user/data/a.csv    現在位置 :     1")))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().startsWith(u("Celdo (閲覧 / 編集)")));
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, RecordLongerThanTheHeaderShowsNumberedTitles)
{
    st.FileLines = {"a,b,c", "1,2,3,4,5"};
    open(false, 1);

    EXPECT_EQ(st.KoumokuCount, 5);
    EXPECT_EQ(w.label(3)->text(), u("03 : c"));
    EXPECT_EQ(w.label(4)->text(), u("04 : "));
    EXPECT_EQ(w.label(5)->text(), u("05 : "));
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(slotShown(k)) << k;
    EXPECT_FALSE(slotShown(6));
    EXPECT_EQ(field(5), "5");
    // The slots above the record hold their numbers, never shown.
    EXPECT_EQ(field(6), "06 : ");
    EXPECT_EQ(field(33), "");
}

TEST_F(RecordWindowTest, ThirtyTwoItemsShowAndThirtyThreeAreRefused)
{
    auto line = [](int items) {
        std::string s = "i";
        for (int k = 2; k <= items; ++k)
            s += ",i";
        return s;
    };
    st.FileLines = {line(32), line(32), line(33)};

    ASSERT_TRUE(prepare(false, 1));
    EXPECT_EQ(st.KoumokuCount, 32);
    EXPECT_TRUE(slotShown(32));
    EXPECT_FALSE(slotShown(33));

    fp.messages.expect({MsgAnswer::Abort});
    EXPECT_FALSE(prepare(false, 2));
    EXPECT_TRUE(st.LoadError);
    EXPECT_EQ(st.KoumokuCount, 32);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_NE(fp.messages.shown[0].text.find("   2 行目の項目の数が，33 以上です。"),
              std::string::npos)
        << fp.messages.shown[0].text;

    // A refused header names line 0 and stops before any item is read.
    st.FileLines[0] = line(33);
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    EXPECT_FALSE(prepare(false, 1));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   0 行目の項目の数が，33 以上です。", 0), 0u);
}

TEST_F(RecordWindowTest, PreviousAndNextStopAtTheEndsAndRefillTheFields)
{
    st.FileLines = {"h1,h2", "a,b", "c,d"};
    open(true, 0);
    EXPECT_EQ(field(1), "h1");

    retype(1, "typed");
    QTest::mouseClick(w.BtnPrev, Qt::LeftButton);
    EXPECT_EQ(st.CurrentRow, 0);
    EXPECT_EQ(field(1), "h1");
    EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     0")));

    QTest::mouseClick(w.BtnNext, Qt::LeftButton);
    QTest::mouseClick(w.BtnNext, Qt::LeftButton);
    EXPECT_EQ(st.CurrentRow, 2);
    retype(2, "typed");
    QTest::mouseClick(w.BtnNext, Qt::LeftButton);
    EXPECT_EQ(st.CurrentRow, 2);
    EXPECT_EQ(field(2), "d");
    EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     2")));
    EXPECT_EQ(st.FileLines, (std::vector<std::string>{"h1,h2", "a,b", "c,d"}));
    EXPECT_FALSE(st.Changed);
}

TEST_F(RecordWindowTest, PageKeysMoveWithAnyModifierAndDropTypedText)
{
    st.FileLines = {"h1,h2", "a,b", "c,d"};
    open(true, 1);

    retype(1, "zzz");
    QTest::keyClick(w.edit(1), Qt::Key_PageDown);
    EXPECT_EQ(st.CurrentRow, 2);
    EXPECT_EQ(field(1), "c");
    EXPECT_FALSE(w.edit(1)->isReadOnly());
    EXPECT_EQ(w.Label90->text(), u(kEditMode));

    retype(2, "yyy");
    QTest::keyClick(w.edit(2), Qt::Key_PageUp, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(st.CurrentRow, 1);
    EXPECT_EQ(field(1), "a");
    EXPECT_EQ(field(2), "b");

    QTest::keyClick(w.BtnCancel, Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(st.CurrentRow, 2);
    EXPECT_EQ(st.FileLines[1], "a,b");
    EXPECT_EQ(st.FileLines[2], "c,d");
}

TEST_F(RecordWindowTest, SaveJoinsTheFieldsAsTypedAndCloses)
{
    st.FileLines = {"h1,h2,h3", "x,y,z", "p,q,r"};
    open(true, 1);

    retype(1, "a");
    retype(2, "b,c");
    retype(3, "");
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);

    EXPECT_EQ(st.FileLines, (std::vector<std::string>{"h1,h2,h3", "a,b,c,", "p,q,r"}));
    EXPECT_TRUE(st.Changed);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, UntouchedItemsGoBackWithTheirOwnBytes)
{
    // ED40 and FA5C are the same character to a widget; FF is no CP932 byte and 81 is a
    // lead byte without its second byte.
    st.FileLines = {"h1,h2,h3,h4", "\xed\x40,\xfa\x5c,\xff\x81,old"};
    open(true, 1);
    EXPECT_EQ(w.edit(1)->text(), w.edit(2)->text());

    retype(4, "new");
    // A character CP932 cannot hold does not get in.
    QTest::sendKeyEvent(QTest::Click, w.edit(4), Qt::Key_Eacute, QString(QChar(0x00e9)),
                        Qt::NoModifier);
    EXPECT_EQ(w.edit(4)->text(), u("new"));
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);

    EXPECT_EQ(st.FileLines[1], "\xed\x40,\xfa\x5c,\xff\x81,new");
    EXPECT_TRUE(st.Changed);
}

TEST_F(RecordWindowTest, LineLongerThan255BytesIsRefused)
{
    struct Case {
        const char *typed;
        bool saved;
    };
    for (const Case c : {Case{"cdef", false}, Case{"cde", true}}) {
        SCOPED_TRACE(c.typed);
        const std::string before = std::string(250, 'a') + ",b";
        st.FileLines = {"h1,h2", before};
        fp.messages.clear();
        open(true, 1);
        retype(2, u("b") + u(c.typed));
        if (!c.saved)
            fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(w.BtnSave, Qt::LeftButton);
        if (c.saved) {
            EXPECT_EQ(st.FileLines[1].size(), 255u);
            EXPECT_TRUE(st.Changed);
            EXPECT_FALSE(w.isVisible());
        } else {
            ASSERT_EQ(fp.messages.shown.size(), 1u);
            EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
            EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
            EXPECT_EQ(fp.messages.shown[0].text, "   文字数は最大で２５５文字です。           ");
            EXPECT_EQ(st.FileLines[1], before);
            EXPECT_FALSE(st.Changed);
            EXPECT_TRUE(w.isVisible());
        }
    }
}

TEST_F(RecordWindowTest, EnterDoesNothingWhenViewingAndAsksToSaveWhenEditing)
{
    st.FileLines = {"h1,h2", "a,b"};
    open(false, 1);
    QTest::keyClick(w.edit(1), Qt::Key_Return);
    QTest::keyClick(w.BtnCancel, Qt::Key_Enter);
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_TRUE(w.isVisible());

    w.hide();
    open(true, 1);
    retype(1, "A");
    fp.messages.expect({MsgAnswer::No});
    QTest::keyClick(w.edit(1), Qt::Key_Return);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(fp.messages.shown[0].text, "    保存しますか。              ");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(st.FileLines[1], "a,b");

    fp.messages.expect({MsgAnswer::Yes});
    QTest::keyClick(w.edit(2), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(st.FileLines[1], "A,b");
    EXPECT_TRUE(st.Changed);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RecordWindowTest, CtrlOrShiftEnterZoomsTheFocusedFieldOverTheWindow)
{
    st.FileLines = {"h1,h2", "\x82\xa0\x82\xa2,b"};
    w.setGeometry(40, 50, 620, 430);
    open(true, 1);

    // From a button before any field was zoomed: the zoom's text is still empty.
    w.BtnNext->setFocus();
    fp.modal.then([&](QDialog &d) {
        EXPECT_EQ(&d, &zoom);
        EXPECT_EQ(zoom.text(), QString());
    });
    QTest::keyClick(w.BtnNext, Qt::Key_Return, Qt::ControlModifier);

    w.edit(1)->setFocus();
    fp.modal.then([&](QDialog &d) {
        EXPECT_EQ(&d, &zoom);
        EXPECT_EQ(zoom.text(), u("あい"));
        EXPECT_EQ(zoom.geometry(), w.geometry());
    });
    QTest::keyClick(w.edit(1), Qt::Key_Return, Qt::ControlModifier);

    // What is typed shows, saved or not.
    retype(2, "typed");
    fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("typed")); });
    QTest::keyClick(w.edit(2), Qt::Key_Enter, Qt::ShiftModifier);

    // A button shows what the zoom showed last.
    w.BtnSave->setFocus();
    fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("typed")); });
    QTest::keyClick(w.BtnSave, Qt::Key_Return, Qt::ControlModifier);

    fp.modal.then([&](QDialog &) { EXPECT_EQ(zoom.text(), u("あい")); });
    QTest::mouseDClick(w.edit(1), Qt::LeftButton);

    EXPECT_EQ(fp.modal.shownTitles.size(), 5u);
    EXPECT_TRUE(fp.modal.scripts.empty());
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(st.FileLines[1], "\x82\xa0\x82\xa2,b");
}

TEST_F(RecordWindowTest, ResizeKeepsTheFieldsClearOfTheRightEdge)
{
    st.FileLines = {"h1", "a"};
    open(false, 1);
    w.resize(800, 415);
    QApplication::processEvents();
    ASSERT_EQ(w.width(), 800);
    for (int k = 1; k <= 64; ++k)
        ASSERT_EQ(w.edit(k)->width(), 590) << k;
}

TEST_F(RecordWindowTest, PlacementIsRememberedFromTheNormalStateOnly)
{
    st.FileLines = {"h1", "a"};
    w.setGeometry(30, 40, 640, 400);
    open(false, 1);
    const QPoint shown = w.pos(); // the frame's corner, which placement moves back to
    QTest::mouseClick(w.BtnCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st.PosLeft[1], shown.x());
    EXPECT_EQ(st.PosTop[1], shown.y());
    EXPECT_EQ(st.PosWidth[1], 640);
    EXPECT_EQ(st.PosHeight[1], 400);

    st.PosLeft[1] = st.PosTop[1] = st.PosWidth[1] = st.PosHeight[1] = -1;
    open(false, 1);
    QTest::keyClick(w.edit(1), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    QTest::keyClick(w.edit(1), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st.PosLeft[1], -1);
    EXPECT_EQ(st.PosWidth[1], -1);

    // Ctrl+[ brings it back; with another modifier the key does nothing.
    open(false, 1);
    QTest::keyClick(w.edit(1), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    QTest::keyClick(w.edit(1), Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    w.close();
    EXPECT_NE(st.PosWidth[1], -1);
}

TEST_F(RecordWindowTest, EscapeAsksFirstWhenConfirmationIsOn)
{
    st.FileLines = {"h1", "a"};
    st.ConfirmDialogs = true;
    open(false, 1);
    fp.messages.expect({MsgAnswer::No, MsgAnswer::Yes});
    QTest::keyClick(w.edit(1), Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.BtnPrev, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>(2, "    一覧画面に戻りますか。           ")));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);

    st.ConfirmDialogs = false;
    fp.messages.clear();
    open(false, 1);
    QTest::keyClick(w.edit(1), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(RecordWindowTest, UpAndDownWalkTheVisibleControls)
{
    st.FileLines = {"h1,h2", "a,b"};
    open(true, 1);

    w.edit(1)->setFocus();
    QTest::keyClick(w.edit(1), Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), w.edit(2));
    // Past the last slot shown, the hidden ones are skipped and the buttons come round.
    QTest::keyClick(w.edit(2), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w.focusWidget(), w.BtnCancel);
    QTest::keyClick(w.BtnCancel, Qt::Key_Up);
    EXPECT_EQ(w.focusWidget(), w.edit(2));
    QTest::keyClick(w.edit(2), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(w.focusWidget(), w.edit(2));
    QTest::keyClick(w.edit(2), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w.focusWidget(), w.BtnCancel);
    // BtnEdit is disabled in edit mode: Down steps over it.
    w.BtnNext->setFocus();
    QTest::keyClick(w.BtnNext, Qt::Key_Down);
    EXPECT_EQ(w.focusWidget(), w.BtnSave);
}

TEST_F(RecordWindowTest, EditButtonMakesTheRecordWritable)
{
    st.FileLines = {"h1,h2,h3", "a,b", "c,d,e"};
    open(false, 2);
    // Back to a shorter record: slot 3 stays shown with its number, read-only.
    QTest::mouseClick(w.BtnPrev, Qt::LeftButton);
    ASSERT_TRUE(w.edit(1)->isReadOnly());
    ASSERT_FALSE(w.BtnSave->isEnabled());

    QTest::mouseClick(w.BtnEdit, Qt::LeftButton);
    EXPECT_EQ(w.Label90->text(), u(kEditMode));
    EXPECT_TRUE(w.BtnSave->isEnabled());
    EXPECT_FALSE(w.BtnEdit->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.BtnCancel);
    EXPECT_FALSE(w.edit(1)->isReadOnly());
    EXPECT_FALSE(w.edit(2)->isReadOnly());
    EXPECT_TRUE(w.edit(3)->isReadOnly());
    EXPECT_EQ(field(3), "03 : ");

    retype(2, "B");
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    EXPECT_EQ(st.FileLines[1], "a,B");
}

TEST_F(RecordWindowTest, RefusedLineAfterAMoveCannotBeOverwritten)
{
    // Line 2 holds 33 items.
    std::string refused = "e";
    for (int k = 2; k <= 33; ++k)
        refused += ",e";
    st.FileLines = {"h1,h2", "a,b", refused, "c,d"};
    const std::vector<std::string> before = st.FileLines;
    open(true, 1);

    fp.messages.expect({MsgAnswer::Abort});
    QTest::mouseClick(w.BtnNext, Qt::LeftButton);
    EXPECT_EQ(st.CurrentRow, 2);
    EXPECT_TRUE(st.LoadError);
    EXPECT_EQ(field(1), "a");
    EXPECT_TRUE(w.windowTitle().endsWith(u("現在位置 :     2")));
    EXPECT_TRUE(w.rejectedLineShown());

    const std::string refusal = "   2 行目は行の検査で拒否されたため，保存できません。           ";
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Abort});
    QTest::keyClick(w.edit(1), Qt::Key_Return);
    ASSERT_EQ(fp.messages.shown.size(), 3u);
    EXPECT_EQ(fp.messages.shown[0].text, refusal);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_EQ(fp.messages.shown[2].text, refusal);
    EXPECT_EQ(st.FileLines, before);
    EXPECT_FALSE(st.Changed);
    EXPECT_TRUE(w.isVisible());

    // A good line clears the refusal.
    QTest::keyClick(w.edit(1), Qt::Key_PageDown);
    EXPECT_EQ(st.CurrentRow, 3);
    EXPECT_FALSE(w.rejectedLineShown());
    retype(2, "D");
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    EXPECT_EQ(st.FileLines[3], "c,D");
    EXPECT_EQ(st.FileLines[2], before[2]);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
