// The line order editor, launched from the main window and driven through its own buttons
// and keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_set.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "restructure/line_order_window.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"

namespace {

// The window's list and buttons, found by name.
QListView *list(const QWidget &w)
{
    return child<QListView>(w, "ListBox1");
}
QPushButton *button(const QWidget &w, const char *name)
{
    return child<QPushButton>(w, name);
}

using Lines = std::vector<std::string>;

const char *const kSaveQuestion = "    保存しますか。           ";
const char *const kReturnQuestion = "    一覧画面に戻りますか。           ";
const char *const kLineCountFull = "   ファイルの行数は最大で１００００行です。           ";

struct LineOrderTest : ::testing::Test {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<LineOrderWindow> form3;

    DocumentState &st() { return main->state(); }
    QListView *mainList() const { return child<QListView>(*main, "ListBox1"); }
    GridView *grid() const { return child<GridView>(*main, "StringGrid1"); }

    void open(const std::string &bytes)
    {
        fp.files.files["/d/a.csv"] = bytes;
        main = std::make_unique<MainWindow>(pf, std::string());
        form3 = std::make_unique<LineOrderWindow>(main->state(), pf);
        WindowSet ws;
        ws.lineOrder = form3.get();
        main->setWindows(ws);
        main->show();
        QApplication::setActiveWindow(main.get());
        fp.dialogs.openAnswers.push_back("/d/a.csv");
        child<QAction>(*main, "MenuFileOpen")->trigger();
    }

    // Launches the editor from the main window's button with line `row` selected, and runs
    // the script while it is shown.
    void launch(int row, std::function<void(LineOrderWindow &)> script)
    {
        main->selectLine(row);
        fp.modal.then([script](QDialog &d) {
            QApplication::setActiveWindow(&d); // for the accelerators
            script(static_cast<LineOrderWindow &>(d));
        });
        click(*main, "BtnItemSet");
        EXPECT_TRUE(fp.modal.scripts.empty());
        QApplication::setActiveWindow(main.get());
    }

    static int selected(const LineOrderWindow &w)
    {
        const QModelIndexList sel = list(w)->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void click(const QWidget &w, const char *name) { click(button(w, name)); }
    static void choose(LineOrderWindow &w, int row)
    {
        const QRect r = list(w)->visualRect(list(w)->model()->index(row, 0));
        QTest::mouseClick(list(w)->viewport(), Qt::LeftButton, {}, r.center());
    }
    static QString shown(const LineOrderWindow &w, int row)
    {
        return list(w)->model()->index(row, 0).data().toString();
    }
};

std::string file(const Lines &lines)
{
    std::string bytes;
    for (const auto &l : lines)
        bytes += l + "\r\n";
    return bytes;
}

Lines numbered(int n)
{
    Lines lines = {"no,name"};
    for (int i = 1; i < n; ++i)
        lines.push_back(std::to_string(i) + ",n" + std::to_string(i));
    return lines;
}

TEST_F(LineOrderTest, OpensOnTheSelectedLineWithPasteDisabledAndTheListFocused)
{
    open(file({"\x96\xbc\x91\x4f,ID", "1,2", "3,4"}));
    launch(2, [](LineOrderWindow &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Celdo (並順設定)"));
        EXPECT_EQ(w.lineCount(), 3);
        EXPECT_EQ(selected(w), 2);
        EXPECT_EQ(shown(w, 0), QStringLiteral("名前,ID"));
        EXPECT_EQ(w.focusWidget(), list(w));
        EXPECT_FALSE(button(w, "BtnPrevPaste")->isEnabled());
        EXPECT_FALSE(button(w, "BtnNextPaste")->isEnabled());
        for (const char *name : {"BtnSave", "BtnCancel", "BtnUp", "BtnDown", "BtnCut", "BtnCopy",
                                 "BtnDelete", "BtnPrevAdd", "BtnNextAdd"})
            EXPECT_TRUE(button(w, name)->isEnabled()) << name;
        // The panel's places, 300,0 left empty.
        EXPECT_EQ(button(w, "BtnDelete")->geometry(), QRect(300, 24, 100, 25));
        EXPECT_EQ(button(w, "BtnNextPaste")->geometry(), QRect(400, 25, 100, 25));
        EXPECT_EQ(button(w, "BtnNextAdd")->geometry(), QRect(500, 25, 100, 25));
        click(w, "BtnCancel");
    });
}

TEST_F(LineOrderTest, SaveReachesTheMainListAndGrid)
{
    open(file({"A,B,C", "1,2,3", "4,5,6"}));
    click(*main, "BtnDispChg"); // fill the grid
    click(*main, "BtnDispChg"); // and back to the list
    launch(2, [](LineOrderWindow &w) {
        click(w, "BtnUp");
        EXPECT_EQ(selected(w), 1);
        click(w, "BtnUp");
        EXPECT_EQ(selected(w), 0);
        EXPECT_EQ(shown(w, 0), QStringLiteral("4,5,6"));
        click(w, "BtnSave");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st().FileLines, (Lines{"4,5,6", "A,B,C", "1,2,3"}));
    EXPECT_TRUE(st().Changed);
    EXPECT_EQ(st().CurrentRow, 0);
    EXPECT_EQ(main->selectedLine(), 0);
    EXPECT_EQ(mainList()->model()->index(0, 0).data().toString(), QStringLiteral("4,5,6"));
    // The moved line heads the grid now, and the former header is its second row.
    EXPECT_EQ(grid()->gridModel().cell(1, 0), "4");
    EXPECT_EQ(grid()->gridModel().cell(1, 2), "A");
    EXPECT_EQ(grid()->gridModel().cell(0, 0), "/d/a.csv");
    EXPECT_EQ(grid()->currentGridRow(), 1);

    // A save without any change still counts as a change, on the line selected.
    launch(1, [](LineOrderWindow &w) { click(w, "BtnSave"); });
    EXPECT_EQ(st().FileLines, (Lines{"4,5,6", "A,B,C", "1,2,3"}));
    EXPECT_TRUE(st().Changed);
    EXPECT_EQ(main->selectedLine(), 1);
}

TEST_F(LineOrderTest, CancelAndEscapeFollowTheirCurrentRowRules)
{
    open(file(numbered(10)));
    st().ConfirmDialogs = true;
    const struct {
        int chosen;
        bool escape;
        int after;
    } cases[] = {{2, false, 2}, {8, false, 5}, {2, true, 5}, {8, true, 5}};
    for (const auto &c : cases) {
        launch(5, [&](LineOrderWindow &w) {
            click(w, "BtnDown"); // moved lines are forgotten when the window closes unsaved
            choose(w, c.chosen);
            EXPECT_EQ(selected(w), c.chosen);
            if (c.escape) {
                fp.messages.expect({MsgAnswer::No});
                QTest::keyClick(list(w), Qt::Key_Escape);
                EXPECT_TRUE(w.isVisible());
                fp.messages.expect({MsgAnswer::Yes});
                QTest::keyClick(button(w, "BtnNextAdd"), Qt::Key_Escape);
                EXPECT_FALSE(w.isVisible());
            } else {
                click(w, "BtnCancel");
            }
        });
        EXPECT_EQ(st().CurrentRow, c.after) << c.chosen << (c.escape ? " Esc" : " cancel");
        EXPECT_EQ(main->selectedLine(), c.after);
        EXPECT_FALSE(st().Changed);
        EXPECT_EQ(st().FileLines, numbered(10));
    }
    ASSERT_EQ(fp.messages.texts(), (Lines{kReturnQuestion, kReturnQuestion, kReturnQuestion,
                                           kReturnQuestion}));
}

TEST_F(LineOrderTest, TheBufferOutlivesAnOpeningButPasteWaitsForACutOrCopy)
{
    open(file({"h", "a", "b"}));
    launch(1, [](LineOrderWindow &w) {
        click(w, "BtnCut");
        EXPECT_TRUE(button(w, "BtnPrevPaste")->isEnabled());
        EXPECT_EQ(w.lineBuffer(), "a");
        EXPECT_EQ(selected(w), 1);
        click(w, "BtnNextPaste");
        click(w, "BtnNextPaste");
        EXPECT_EQ(w.entries(), (Lines{"h", "b", "a", "a"}));
        EXPECT_EQ(selected(w), 1);
        click(w, "BtnCancel");
    });
    EXPECT_EQ(st().FileLines, (Lines{"h", "a", "b"}));

    launch(0, [](LineOrderWindow &w) {
        EXPECT_EQ(w.lineBuffer(), "a");
        EXPECT_FALSE(button(w, "BtnPrevPaste")->isEnabled());
        EXPECT_FALSE(button(w, "BtnNextPaste")->isEnabled());
        click(w, "BtnPrevPaste"); // a disabled button takes no click
        EXPECT_EQ(w.lineCount(), 3);
        click(w, "BtnCopy");
        EXPECT_EQ(w.lineBuffer(), "h");
        click(w, "BtnNextPaste");
        EXPECT_EQ(w.entries(), (Lines{"h", "h", "a", "b"}));
        EXPECT_EQ(selected(w), 0);
        click(w, "BtnSave");
    });
    EXPECT_EQ(st().FileLines, (Lines{"h", "h", "a", "b"}));
}

TEST_F(LineOrderTest, AcceleratorsPressTheirButtonsOnlyWhileEnabled)
{
    open(file({"h", "a"}));
    launch(0, [](LineOrderWindow &w) {
        // A pressed accelerator pushes its button down at once and clicks it a moment later.
        QTest::keyClick(list(w), Qt::Key_V, Qt::AltModifier);
        EXPECT_FALSE(button(w, "BtnPrevPaste")->isDown());
        QTest::keyClick(list(w), Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(button(w, "BtnCopy")->isDown());
        click(w, "BtnCancel");
    });
}

TEST_F(LineOrderTest, EnterAsksOnTheListAndPressesAFocusedButton)
{
    open(file({"A,B", "1,2", "3,4"}));
    ASSERT_FALSE(st().ConfirmDialogs);
    launch(2, [&](LineOrderWindow &w) {
        button(w, "BtnUp")->setFocus();
        QTest::keyClick(button(w, "BtnUp"), Qt::Key_Return);
        EXPECT_EQ(w.entries(), (Lines{"A,B", "3,4", "1,2"}));
        button(w, "BtnNextAdd")->setFocus();
        QTest::keyClick(button(w, "BtnNextAdd"), Qt::Key_Enter);
        EXPECT_EQ(w.entries(), (Lines{"A,B", "3,4", ",", "1,2"}));
        EXPECT_TRUE(fp.messages.shown.empty());

        list(w)->setFocus();
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(list(w), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(w), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), (Lines{kSaveQuestion, kSaveQuestion}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(st().FileLines, (Lines{"A,B", "3,4", ",", "1,2"}));
    EXPECT_EQ(st().CurrentRow, 1);
}

TEST_F(LineOrderTest, RefusalsLeaveTheListAndTheDocument)
{
    open(file(numbered(10000)));
    const Lines before = st().FileLines.toStrings();
    launch(5000, [&](LineOrderWindow &w) {
        click(w, "BtnCopy");
        fp.messages.expect({MsgAnswer::Abort, MsgAnswer::Abort, MsgAnswer::Abort,
                            MsgAnswer::Abort});
        for (const char *name : {"BtnPrevPaste", "BtnNextPaste", "BtnPrevAdd", "BtnNextAdd"})
            click(w, name);
        EXPECT_EQ(w.lineCount(), 10000);
        EXPECT_EQ(selected(w), 5000);
        EXPECT_TRUE(w.entries() == before);
        click(w, "BtnCancel");
    });
    EXPECT_EQ(fp.messages.texts(), Lines(4, kLineCountFull));
    EXPECT_TRUE(st().FileLines == before);
    EXPECT_FALSE(st().Changed);
}

TEST_F(LineOrderTest, AddOnALineThatFailsTheCheckNamesItsIndex)
{
    open(file({"a,b", "1,2"}));
    // A line no file could bring in: the editor still refuses to take its shape.
    std::string wide = "x";
    for (int k = 2; k <= 33; ++k)
        wide += ",x";
    st().FileLines.push_back(wide);
    main->refillList();
    launch(2, [&](LineOrderWindow &w) {
        fp.messages.expect({MsgAnswer::Abort});
        click(w, "BtnPrevAdd");
        EXPECT_EQ(w.lineCount(), 3);
        EXPECT_EQ(selected(w), 2);
        click(w, "BtnCancel");
    });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u);
    EXPECT_EQ(st().FileLines.size(), 3u);
}

TEST_F(LineOrderTest, ADocumentWithoutLinesOpensAnEmptyListThatOnlyCloses)
{
    open("");
    ASSERT_TRUE(st().FileLines.empty());
    launch(-1, [&](LineOrderWindow &w) {
        EXPECT_EQ(w.lineCount(), 0);
        for (const char *name : {"BtnSave", "BtnUp", "BtnDown", "BtnCut", "BtnCopy", "BtnDelete",
                                 "BtnPrevPaste", "BtnNextPaste", "BtnPrevAdd", "BtnNextAdd"})
            EXPECT_FALSE(button(w, name)->isEnabled()) << name;
        QTest::keyClick(list(w), Qt::Key_Return);
        w.save();
        w.addLineAfter();
        w.cutLine();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.entries().empty());
        click(w, "BtnCancel");
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_TRUE(st().FileLines.empty());
    EXPECT_EQ(st().CurrentRow, -1);
    EXPECT_FALSE(st().Changed);

    // The next document opens with every button back.
    fp.files.files["/d/b.csv"] = "a\r\n";
    fp.dialogs.openAnswers.push_back("/d/b.csv");
    child<QAction>(*main, "MenuFileOpen")->trigger();
    launch(0, [](LineOrderWindow &w) {
        EXPECT_TRUE(button(w, "BtnNextAdd")->isEnabled());
        click(w, "BtnNextAdd");
        click(w, "BtnSave");
    });
    EXPECT_EQ(st().FileLines, (Lines{"a", "@"}));
}

TEST_F(LineOrderTest, PlacementIsRecordedIntoSlotTwoFromTheNormalStateOnly)
{
    open(file({"a", "b"}));
    QPoint where;
    launch(0, [&](LineOrderWindow &w) {
        w.setGeometry(30, 40, 500, 300);
        where = w.pos();
        click(w, "BtnCancel");
    });
    EXPECT_EQ(st().PosLeft[kWinLineOrder], where.x());
    EXPECT_EQ(st().PosTop[kWinLineOrder], where.y());
    EXPECT_EQ(st().PosWidth[kWinLineOrder], 500);
    EXPECT_EQ(st().PosHeight[kWinLineOrder], 300);
    EXPECT_EQ(st().PosWidth[kWinRecord], -1);

    launch(0, [&](LineOrderWindow &w) {
        // The remembered place is where the launch put it.
        EXPECT_EQ(w.size(), QSize(500, 300));
        QTest::keyClick(list(w), Qt::Key_BracketLeft, Qt::ControlModifier);
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        w.close();
    });
    EXPECT_EQ(st().PosWidth[kWinLineOrder], 500);

    launch(0, [&](LineOrderWindow &w) {
        QTest::keyClick(button(w, "BtnSave"), Qt::Key_BracketLeft, Qt::ControlModifier);
        EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
        click(w, "BtnCancel");
    });
    EXPECT_NE(st().PosWidth[kWinLineOrder], -1);
}

} // namespace
