// The line order editor, launched from the main window and driven through its own buttons
// and keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "restructure/line_order_window.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"
#include "ui/line_list_view.h"

namespace {

using Lines = std::vector<std::string>;

// Each test opens a document, then hands launch() a script that works the editor while it is
// shown, and then checks the main window's state and views once the editor has closed. The script
// therefore has to close the window itself, through save, cancel or Esc.
struct LineOrderTest : WindowFixture<LineOrderWindow, &WindowSet::lineOrder> {
    void open(const std::string &bytes) { openFresh("/d/a.csv", bytes); }

    // Launches the editor from the main window's button with line `row` selected, and runs
    // the script while it is shown.
    void launch(int row, const std::function<void(LineOrderWindow &)> &script)
    {
        // The selected line is the row the editor starts on. The test without lines passes -1
        // here.
        w->selectLine(row);
        // The script is queued before the click, because the click itself shows the modal window
        // that runs it. The cast below is unchecked and holds only while the next modal show is
        // the line order editor.
        fp.modal.then([script](QDialog &d) {
            QApplication::setActiveWindow(&d); // for the accelerators
            script(static_cast<LineOrderWindow &>(d));
        });
        click(*w, "BtnItemSet");
        // A script still queued here means that no window was shown. Without this check its
        // expectations would be skipped silently, and it would run at a later show.
        EXPECT_TRUE(fp.modal.scripts.empty());
        QApplication::setActiveWindow(w.get());
    }

    // Returns -1 when nothing is selected. With a block it gives just one of the rows, so the
    // block test uses selectedRows() instead.
    static int selected(const LineOrderWindow &win)
    {
        const QModelIndexList sel = list(win)->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void click(const QWidget &win, const char *name) { click(button(win, name)); }
    // Selects a row with a real click, so the view sets its own current row and the anchor for a
    // later Shift+click. visualRect() is in viewport coordinates, which is why the click goes to
    // the viewport and not to the list.
    static void choose(LineOrderWindow &win, int row)
    {
        const QRect r = list(win)->visualRect(list(win)->model()->index(row, 0));
        QTest::mouseClick(list(win)->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Gives the text as displayed, whereas entries() gives the bytes. They differ for lines that
    // are not plain ASCII.
    static QString shown(const LineOrderWindow &win, int row)
    {
        return list(win)->model()->index(row, 0).data().toString();
    }
};

// Builds n lines, the header included: numbered(10) is "no,name" and then "1,n1" to "9,n9".
Lines numbered(int n)
{
    Lines lines = {"no,name"};
    for (int i = 1; i < n; ++i)
        lines.push_back(std::to_string(i) + ",n" + std::to_string(i));
    return lines;
}

TEST_F(LineOrderTest, OpensOnTheSelectedLineWithPasteDisabledAndTheListFocused)
{
    // The first four bytes are the ones expected on screen as 名前. The comma also ends the last hex
    // escape, which would take in a hex digit that followed it directly.
    open(fileOf({"\x96\xbc\x91\x4f,ID", "1,2", "3,4"}));
    launch(2, [](LineOrderWindow &win) {
        EXPECT_EQ(win.windowTitle(), QStringLiteral("Celdo (並順設定)"));
        EXPECT_EQ(win.lineCount(), 3);
        EXPECT_EQ(selected(win), 2);
        EXPECT_EQ(shown(win, 0), QStringLiteral("名前,ID"));
        EXPECT_EQ(win.focusWidget(), list(win));
        EXPECT_FALSE(button(win, "BtnPrevPaste")->isEnabled());
        EXPECT_FALSE(button(win, "BtnNextPaste")->isEnabled());
        for (const char *name : {"BtnSave", "BtnCancel", "BtnUp", "BtnDown", "BtnCut", "BtnCopy",
                                 "BtnDelete", "BtnPrevAdd", "BtnNextAdd"})
            EXPECT_TRUE(button(win, name)->isEnabled()) << name;
        // The panel's places, 300,0 left empty.
        EXPECT_EQ(button(win, "BtnDelete")->geometry(), QRect(300, 24, 100, 25));
        // The tops in this row are not all equal: 24 for the delete button, 25 for these two.
        EXPECT_EQ(button(win, "BtnNextPaste")->geometry(), QRect(400, 25, 100, 25));
        EXPECT_EQ(button(win, "BtnNextAdd")->geometry(), QRect(500, 25, 100, 25));
        click(win, "BtnCancel");
    });
}

TEST_F(LineOrderTest, SaveReachesTheMainListAndGrid)
{
    open(fileOf({"A,B,C", "1,2,3", "4,5,6"}));
    click(*w, "BtnDispChg"); // fill the grid
    click(*w, "BtnDispChg"); // and back to the list
    launch(2, [](LineOrderWindow &win) {
        click(win, "BtnUp");
        EXPECT_EQ(selected(win), 1);
        click(win, "BtnUp");
        EXPECT_EQ(selected(win), 0);
        EXPECT_EQ(shown(win, 0), QStringLiteral("4,5,6"));
        click(win, "BtnSave");
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(st().documentLines, (Lines{"4,5,6", "A,B,C", "1,2,3"}));
    EXPECT_TRUE(changed());
    EXPECT_EQ(lastRow(), 0);
    EXPECT_EQ(w->selectedLine(), 0);
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), QStringLiteral("4,5,6"));
    // The moved line heads the grid, and the header it replaced is its second row.
    EXPECT_EQ(gridView()->gridModel().cell(0, 1), "4");
    EXPECT_EQ(gridView()->gridModel().cell(2, 1), "A");
    EXPECT_EQ(gridView()->gridModel().cell(0, 0), "/d/a.csv");
    EXPECT_EQ(gridView()->currentGridRow(), 1);

    // A save without any change still counts as a change, on the line selected.
    launch(1, [](LineOrderWindow &win) { click(win, "BtnSave"); });
    EXPECT_EQ(st().documentLines, (Lines{"4,5,6", "A,B,C", "1,2,3"}));
    EXPECT_TRUE(changed());
    EXPECT_EQ(w->selectedLine(), 1);
}

TEST_F(LineOrderTest, ABlockOfLinesIsMovedCutPastedAndDeletedTogether)
{
    open(fileOf({"h", "a", "b", "c", "d", "e"}));
    launch(1, [](LineOrderWindow &win) {
        QListView *l = list(win);
        QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{1, 2, 3}));
        click(win, "BtnDown");
        EXPECT_EQ(win.entries(), (Lines{"h", "d", "a", "b", "c", "e"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(l->currentIndex().row(), 4); // the focus moved with its line
        click(win, "BtnUp");
        click(win, "BtnUp");
        click(win, "BtnUp");
        EXPECT_EQ(win.entries(), (Lines{"a", "b", "c", "h", "d", "e"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{0, 1, 2}));
        click(win, "BtnUp"); // at the top: nothing
        EXPECT_EQ(win.entries(), (Lines{"a", "b", "c", "h", "d", "e"}));

        click(win, "BtnCut");
        EXPECT_EQ(win.entries(), (Lines{"h", "d", "e"}));
        EXPECT_EQ(win.lineBuffer(), (Lines{"a", "b", "c"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{0}));
        click(win, "BtnNextPaste");
        EXPECT_EQ(win.entries(), (Lines{"h", "a", "b", "c", "d", "e"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{0}));

        // Shift+click makes a block too; a delete of the last lines selects the new last.
        choose(win, 4);
        const QRect r = l->visualRect(l->model()->index(5, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ShiftModifier, r.center());
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{4, 5}));
        click(win, "BtnCopy");
        EXPECT_EQ(win.lineBuffer(), (Lines{"d", "e"}));
        click(win, "BtnDelete");
        EXPECT_EQ(win.entries(), (Lines{"h", "a", "b", "c"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{3}));
        click(win, "BtnPrevPaste");
        EXPECT_EQ(win.entries(), (Lines{"h", "a", "b", "d", "e", "c"}));
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{5}));
        click(win, "BtnSave");
    });
    EXPECT_EQ(st().documentLines, (Lines{"h", "a", "b", "d", "e", "c"}));
    EXPECT_EQ(lastRow(), 5);
    EXPECT_EQ(w->selectedLine(), 5);
    // Everything the window did is one step of the history.
    action("MenuUndo")->trigger();
    EXPECT_EQ(st().documentLines, (Lines{"h", "a", "b", "c", "d", "e"}));
    action("MenuRedo")->trigger();
    EXPECT_EQ(st().documentLines, (Lines{"h", "a", "b", "d", "e", "c"}));
}

// A block moved past the edge of the list's view brings the whole block back into sight,
// wherever its focused line is; a block taller than the view shows the end that leads the
// move (the first line going up, the last going down).
TEST_F(LineOrderTest, AMovedBlockStaysWholeInSight)
{
    open(fileOf(numbered(200)));
    launch(30, [](LineOrderWindow &win) {
        QListView *l = list(win);
        const auto inSight = [l](int first, int last) {
            for (int row = first; row <= last; ++row)
                if (!rowInSight(*l, row))
                    return false;
            return true;
        };
        const auto top = [l](int row) {
            l->scrollTo(l->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        };
        const auto bottom = [l](int row) {
            l->scrollTo(l->model()->index(row, 0), QAbstractItemView::PositionAtBottom);
        };
        // Lines 30 to 32, the focus on 32, the block at the top of the view.
        QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(selectedRows(*l), (std::vector<int>{30, 31, 32}));
        top(30);
        click(win, "BtnUp");
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{29, 30, 31}));
        EXPECT_TRUE(inSight(29, 31));
        // The same block at the bottom of the view, the focus on its first line, moved down.
        choose(win, 31);
        QTest::keyClick(l, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(l, Qt::Key_Up, Qt::ShiftModifier);
        ASSERT_EQ(selectedRows(*l), (std::vector<int>{29, 30, 31}));
        ASSERT_EQ(l->currentIndex().row(), 29);
        bottom(31);
        click(win, "BtnDown");
        EXPECT_EQ(selectedRows(*l), (std::vector<int>{30, 31, 32}));
        EXPECT_TRUE(inSight(30, 32));

        // A block of 100 lines, more than the view holds.
        choose(win, 50);
        for (int i = 0; i < 99; ++i)
            QTest::keyClick(l, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(selectedRows(*l).size(), 100u);
        ASSERT_FALSE(inSight(50, 149));
        click(win, "BtnUp");
        EXPECT_TRUE(rowInSight(*l, 49));
        EXPECT_EQ(l->indexAt(QPoint(1, 1)).row(), 49); // at the top of the view
        click(win, "BtnDown");
        click(win, "BtnDown");
        EXPECT_TRUE(rowInSight(*l, 150)); // the last line wholly in sight
        EXPECT_FALSE(rowInSight(*l, 151));
        click(win, "BtnCancel");
    });
}

// The list and what it saves are views of the document's own bytes: the opening, the moves,
// the cut and the paste copy none, and only the line added gets bytes of its own.
TEST_F(LineOrderTest, TheListSharesTheDocumentsBytesThroughTheSave)
{
    open(fileOf({"h,x", "a,1", "b,2", "c,3"}));
    const TextLines before = st().documentLines;
    launch(1, [&before](LineOrderWindow &win) {
        ASSERT_EQ(win.lineCount(), 4);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(win.entries().line(i).data(), before.line(i).data()) << i;
        QTest::keyClick(list(win), Qt::Key_Down, Qt::ShiftModifier);
        click(win, "BtnDown"); // h,x c,3 a,1 b,2
        click(win, "BtnCut");  // h,x c,3, c,3 selected
        click(win, "BtnUp");
        click(win, "BtnPrevPaste"); // before c,3
        click(win, "BtnNextAdd");
        EXPECT_EQ(win.entries(), (Lines{"a,1", "b,2", "c,3", ",", "h,x"}));
        click(win, "BtnSave");
    });
    const TextLines &after = st().documentLines;
    ASSERT_EQ(after, (Lines{"a,1", "b,2", "c,3", ",", "h,x"}));
    EXPECT_EQ(after.line(0).data(), before.line(1).data());
    EXPECT_EQ(after.line(1).data(), before.line(2).data());
    EXPECT_EQ(after.line(2).data(), before.line(3).data());
    EXPECT_EQ(after.line(4).data(), before.line(0).data());
}

TEST_F(LineOrderTest, CancelAndEscapeFollowTheirCurrentRowRules)
{
    open(fileOf(numbered(10)));
    st().confirmClosing = true;
    const struct {
        int chosen;
        bool escape;
        int after;
    } cases[] = {{2, false, 2}, {8, false, 5}, {2, true, 5}, {8, true, 5}};
    for (const auto &c : cases) {
        launch(5, [&](LineOrderWindow &win) {
            // Moved lines are forgotten when the window closes unsaved: after いいえ to the
            // save question for Esc.
            click(win, "BtnDown");
            choose(win, c.chosen);
            EXPECT_EQ(selected(win), c.chosen);
            if (c.escape) {
                fp.messages.expect({MsgAnswer::No});
                QTest::keyClick(list(win), Qt::Key_Escape);
                EXPECT_TRUE(win.isVisible());
                fp.messages.expect({MsgAnswer::Yes, MsgAnswer::No});
                QTest::keyClick(button(win, "BtnNextAdd"), Qt::Key_Escape);
                EXPECT_FALSE(win.isVisible());
            } else {
                click(win, "BtnCancel");
            }
        });
        EXPECT_EQ(lastRow(), c.after) << c.chosen << (c.escape ? " Esc" : " cancel");
        EXPECT_EQ(w->selectedLine(), c.after);
        EXPECT_FALSE(changed());
        EXPECT_EQ(st().documentLines, numbered(10));
    }
    ASSERT_EQ(fp.messages.texts(),
              (Lines{texts::kReturnQuestion, texts::kReturnQuestion, texts::kSaveQuestion,
                     texts::kReturnQuestion, texts::kReturnQuestion, texts::kSaveQuestion}));
}

// Esc asks before the list's changes are lost: はい saves them, ｷｬﾝｾﾙ keeps the window, and a
// list that holds the document's lines as they are closes without a question.
TEST_F(LineOrderTest, EscapeWithChangesAsksToSaveThem)
{
    open(fileOf({"h", "a", "b"}));
    launch(1, [&](LineOrderWindow &win) {
        click(win, "BtnDown");
        fp.messages.expect({MsgAnswer::Cancel});
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_TRUE(win.isVisible());
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), Lines(2, texts::kSaveQuestion));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(st().documentLines, (Lines{"h", "b", "a"}));
    EXPECT_TRUE(changed());

    // Moved there and back: nothing to save, nothing asked.
    fp.messages.clear();
    launch(1, [&](LineOrderWindow &win) {
        click(win, "BtnDown");
        click(win, "BtnUp");
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_FALSE(changed());
}

TEST_F(LineOrderTest, TheBufferOutlivesAnOpeningButPasteWaitsForACutOrCopy)
{
    open(fileOf({"h", "a", "b"}));
    launch(1, [](LineOrderWindow &win) {
        click(win, "BtnCut");
        EXPECT_TRUE(button(win, "BtnPrevPaste")->isEnabled());
        EXPECT_EQ(win.lineBuffer(), Lines{"a"});
        EXPECT_EQ(selected(win), 1);
        click(win, "BtnNextPaste");
        click(win, "BtnNextPaste");
        EXPECT_EQ(win.entries(), (Lines{"h", "b", "a", "a"}));
        EXPECT_EQ(selected(win), 1);
        click(win, "BtnCancel");
    });
    EXPECT_EQ(st().documentLines, (Lines{"h", "a", "b"}));

    launch(0, [](LineOrderWindow &win) {
        EXPECT_EQ(win.lineBuffer(), Lines{"a"});
        EXPECT_FALSE(button(win, "BtnPrevPaste")->isEnabled());
        EXPECT_FALSE(button(win, "BtnNextPaste")->isEnabled());
        click(win, "BtnPrevPaste"); // a disabled button takes no click
        EXPECT_EQ(win.lineCount(), 3);
        click(win, "BtnCopy");
        EXPECT_EQ(win.lineBuffer(), Lines{"h"});
        click(win, "BtnNextPaste");
        EXPECT_EQ(win.entries(), (Lines{"h", "h", "a", "b"}));
        EXPECT_EQ(selected(win), 0);
        click(win, "BtnSave");
    });
    EXPECT_EQ(st().documentLines, (Lines{"h", "h", "a", "b"}));
}

TEST_F(LineOrderTest, AcceleratorsPressTheirButtonsOnlyWhileEnabled)
{
    open(fileOf({"h", "a"}));
    launch(0, [](LineOrderWindow &win) {
        // A pressed accelerator clicks its button at once, as a click does; a disabled
        // button's accelerator does nothing.
        QTest::keyClick(list(win), Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(win.entries(), (Lines{"h", "a"}));
        QTest::keyClick(list(win), Qt::Key_C, Qt::AltModifier);
        // A button still down here would mean its click was waiting for a timer, and the check on
        // the next line would come too early.
        EXPECT_FALSE(button(win, "BtnCopy")->isDown());
        EXPECT_TRUE(button(win, "BtnPrevPaste")->isEnabled());
        QTest::keyClick(list(win), Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(win.entries(), (Lines{"h", "h", "a"}));
        click(win, "BtnCancel");
    });
}

TEST_F(LineOrderTest, EnterAsksOnTheListAndPressesAFocusedButton)
{
    open(fileOf({"A,B", "1,2", "3,4"}));
    ASSERT_FALSE(st().confirmClosing);
    launch(2, [&](LineOrderWindow &win) {
        button(win, "BtnUp")->setFocus();
        QTest::keyClick(button(win, "BtnUp"), Qt::Key_Return);
        EXPECT_EQ(win.entries(), (Lines{"A,B", "3,4", "1,2"}));
        button(win, "BtnNextAdd")->setFocus();
        QTest::keyClick(button(win, "BtnNextAdd"), Qt::Key_Enter);
        EXPECT_EQ(win.entries(), (Lines{"A,B", "3,4", ",", "1,2"}));
        EXPECT_TRUE(fp.messages.shown.empty());

        list(win)->setFocus();
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(list(win), Qt::Key_Return);
        EXPECT_TRUE(win.isVisible());
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(win), Qt::Key_Return);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), (Lines{texts::kSaveQuestion, texts::kSaveQuestion}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(st().documentLines, (Lines{"A,B", "3,4", ",", "1,2"}));
    EXPECT_EQ(lastRow(), 1);
}

TEST_F(LineOrderTest, RefusalsLeaveTheListAndTheDocument)
{
    open(fileOf(numbered(10000)));
    const Lines before = st().documentLines.toStrings();
    launch(5000, [&](LineOrderWindow &win) {
        click(win, "BtnCopy");
        fp.messages.expect(
            {MsgAnswer::Abort, MsgAnswer::Abort, MsgAnswer::Abort, MsgAnswer::Abort});
        for (const char *name : {"BtnPrevPaste", "BtnNextPaste", "BtnPrevAdd", "BtnNextAdd"})
            click(win, name);
        EXPECT_EQ(win.lineCount(), 10000);
        EXPECT_EQ(selected(win), 5000);
        EXPECT_TRUE(win.entries() == before);
        click(win, "BtnCancel");
    });
    EXPECT_EQ(fp.messages.texts(), Lines(4, texts::kLineCountFull));
    EXPECT_TRUE(st().documentLines == before);
    EXPECT_FALSE(changed());
}

TEST_F(LineOrderTest, AddOnALineThatFailsTheCheckNamesItsIndex)
{
    open(fileOf({"a,b", "1,2"}));
    // A line no file could bring in: the editor still refuses to take its shape.
    std::string wide = "x";
    for (int k = 2; k <= 33; ++k)
        wide += ",x";
    st().documentLines.push_back(wide);
    w->refillList();
    launch(2, [&](LineOrderWindow &win) {
        fp.messages.expect({MsgAnswer::Abort});
        click(win, "BtnPrevAdd");
        EXPECT_EQ(win.lineCount(), 3);
        EXPECT_EQ(selected(win), 2);
        click(win, "BtnCancel");
    });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u);
    EXPECT_EQ(st().documentLines.size(), 3u);
}

TEST_F(LineOrderTest, ADocumentWithoutLinesOpensAnEmptyListThatOnlyCloses)
{
    open("");
    ASSERT_TRUE(st().documentLines.empty());
    launch(-1, [&](LineOrderWindow &win) {
        EXPECT_EQ(win.lineCount(), 0);
        for (const char *name : {"BtnSave", "BtnUp", "BtnDown", "BtnCut", "BtnCopy", "BtnDelete",
                                 "BtnPrevPaste", "BtnNextPaste", "BtnPrevAdd", "BtnNextAdd"})
            EXPECT_FALSE(button(win, name)->isEnabled()) << name;
        QTest::keyClick(list(win), Qt::Key_Return);
        win.save();
        win.addLineAfter();
        win.cutLine();
        EXPECT_TRUE(win.isVisible());
        EXPECT_TRUE(win.entries().empty());
        click(win, "BtnCancel");
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_TRUE(st().documentLines.empty());
    EXPECT_EQ(lastRow(), -1);
    EXPECT_FALSE(changed());

    // The next document opens with every button back.
    fp.files.files["/d/b.csv"] = "a\r\n";
    fp.dialogs.openAnswers.push_back("/d/b.csv");
    action("MenuFileOpen")->trigger();
    launch(0, [](LineOrderWindow &win) {
        EXPECT_TRUE(button(win, "BtnNextAdd")->isEnabled());
        click(win, "BtnNextAdd");
        click(win, "BtnSave");
    });
    EXPECT_EQ(st().documentLines, (Lines{"a", "@"}));
}

} // namespace
