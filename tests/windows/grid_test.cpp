// The grid view of the main window: its fill, the display and width switches, and the
// widths remembered per file in the settings file.
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/document_fixture.h"

namespace {

struct GridTest : DocumentFixture {
    GridModel &grid() { return gridView()->gridModel(); }
    std::vector<std::string> row(int r)
    {
        std::vector<std::string> out;
        for (int c = 0; c < grid().gridColumnCount(); ++c)
            out.push_back(grid().cell(r, c));
        return out;
    }
    std::string setting(const char *section, const char *key)
    {
        return IniFile::parse(fp.settings.contents).value(section, key).value_or("<missing>");
    }
};

TEST_F(GridTest, FillShowsTheHeaderTwiceAndEveryLineByIndex)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_FALSE(gridView()->isHidden());
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(grid().gridColumnCount(), 3);
    EXPECT_EQ(grid().gridRowCount(), 3);
    EXPECT_EQ(row(0), (std::vector<std::string>{"/d/a.csv", "a", "b"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"0", "a", "b"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"1", "1", "2"}));
    // The fixed row and column are the view's headers.
    EXPECT_EQ(grid().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("b"));
    EXPECT_EQ(grid().headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("1"));
    EXPECT_FALSE(grid().flags(grid().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(w->state().gridFilled);
    EXPECT_EQ(w->windowTitle().toStdString(), "Celdo (ﾒｲﾝ)    /d/a.csv    全行数 :     2");
    EXPECT_TRUE(w->gridHoldsFile());
}

// The headers of a grid the start does not show are hidden until the grid is first shown (they
// would load a bold font for nothing); then they stand where the grid has always had them.
TEST_F(GridTest, HeadersComeWithTheFirstShowingOfTheGrid)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    GridView *g = gridView();
    EXPECT_TRUE(g->horizontalHeader()->isHidden());
    EXPECT_TRUE(g->verticalHeader()->isHidden());
    switchView();
    ASSERT_TRUE(g->isVisible());
    EXPECT_TRUE(g->horizontalHeader()->isVisible());
    EXPECT_TRUE(g->verticalHeader()->isVisible());
    // The cells begin below and beside the headers.
    EXPECT_EQ(g->viewport()->geometry().top(), g->horizontalHeader()->geometry().bottom() + 1);
    EXPECT_EQ(g->viewport()->geometry().left(), g->verticalHeader()->geometry().right() + 1);
    EXPECT_EQ(g->horizontalHeader()->height(), 24);
    // Hidden again and shown again, they stay.
    switchView();
    switchView();
    EXPECT_TRUE(g->horizontalHeader()->isVisible());
}

// Tab and Shift+Tab leave the grid for the buttons, as they leave the list.
TEST_F(GridTest, TabLeavesTheGrid)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    for (const auto &[key, mods] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}) {
        gridView()->setFocus();
        ASSERT_TRUE(gridView()->hasFocus());
        const QModelIndex before = gridView()->currentIndex();
        QTest::keyClick(gridView(), key, mods);
        EXPECT_FALSE(gridView()->hasFocus()) << key;
        EXPECT_NE(qobject_cast<QPushButton *>(QApplication::focusWidget()), nullptr) << key;
        EXPECT_EQ(gridView()->currentIndex(), before);
    }
}

// Tab goes round the panel's enabled buttons and then the view shown, in both views alike.
TEST_F(GridTest, TabGoesTheSameRoundInBothViews)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    const auto round = [&](QWidget *view) {
        std::vector<std::string> names;
        view->setFocus();
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        return names;
    };
    const std::vector<std::string> buttons{"BtnFileOpen", "BtnView",     "BtnEdit",
                                           "BtnItemSet",  "BtnExchange", "BtnDispChg"};
    std::vector<std::string> inList = buttons, inGrid = buttons;
    inList.insert(inList.end(), {"ListBox1", "BtnFileOpen"});
    inGrid.insert(inGrid.end(), {"StringGrid1", "BtnFileOpen"});
    EXPECT_EQ(round(list()), inList);
    switchView();
    EXPECT_EQ(round(gridView()), inGrid);
}

TEST_F(GridTest, QuotedCommaStaysInItsCell)
{
    open("/d/q.csv", "k,v\r\n\"x,y\",z\r\n");
    switchView();
    EXPECT_EQ(row(2), (std::vector<std::string>{"1", "\"x,y\"", "z"}));
}

TEST_F(GridTest, FaultyLinesAreReportedAndTheFillGoesOn)
{
    open("/d/f.csv", "a,b\r\n1,2\r\n3,4\r\n");
    // A line the load would have refused, as a working window could leave it.
    w->state().documentLines[1] = joined(33, "x");
    fp.settings.contents = "[ResumeFileName]\n1=/d/f.csv\n[ResumeColumNum]\n1=10,20,30\n";
    fp.messages.expect({MsgAnswer::Abort});
    switchView();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text,
              std::string(
                  "   1 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r"));
    EXPECT_EQ(grid().gridRowCount(), 4);
    EXPECT_EQ(row(3), (std::vector<std::string>{"2", "3", "4"}));
    // Remembered widths are not given to a grid with faults.
    EXPECT_EQ(gridView()->columnWidths(), (std::vector<int>{84, 84, 84}));
    EXPECT_FALSE(w->state().gridShowsRememberedWidths);
}

TEST_F(GridTest, LongLastItemEndsTheFillAtItsLine)
{
    open("/d/l.csv", "a,b\r\n1,2\r\n3,4\r\n5,6\r\n");
    w->state().documentLines[2] = "3," + std::string(129, 'z');
    fp.messages.expect({MsgAnswer::Abort});
    switchView();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text,
              std::string("   2 行目の，2 項目の文字数が１２８文字以上です。\n\r   "
                          "（ただし先頭行は 0 行です。）\n\r"));
    EXPECT_EQ(grid().gridRowCount(), 3); // the fixed row, lines 0 and 1
}

TEST_F(GridTest, SwitchingBackSelectsTheLineOfTheCurrentRow)
{
    open("/d/a.csv", "h\r\n1\r\n2\r\n3\r\n");
    w->selectLine(2);
    switchView();
    EXPECT_EQ(gridView()->currentGridRow(), 3);
    gridView()->setCurrentGridRow(4);
    switchView();
    EXPECT_FALSE(list()->isHidden());
    EXPECT_EQ(w->selectedLine(), 3);
}

TEST_F(GridTest, RememberedWidthsComeBackAtTheFillAndSkipWhatDoesNotFit)
{
    fp.settings.contents = "[ResumeFileName]\n1=/d/other.csv\n2=/d/a.csv.BAK\n"
                           "[ResumeColumNum]\n1=1,2,3\n2=50,x,70,90,110\n";
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    // The part-of-path rule finds slot 2; "x" and the entries past the last column are skipped.
    EXPECT_EQ(gridView()->columnWidths(), (std::vector<int>{50, 84, 70}));
    EXPECT_TRUE(w->state().gridShowsRememberedWidths);

    action("MenuGridWidthChg")->trigger();
    EXPECT_EQ(gridView()->columnWidths(), (std::vector<int>{84, 84, 84}));
    EXPECT_FALSE(w->state().gridShowsRememberedWidths);
    action("MenuGridWidthChg")->trigger();
    EXPECT_EQ(gridView()->columnWidths(), (std::vector<int>{50, 84, 70}));
}

TEST_F(GridTest, WidthCommandsWarnWhenTheGridDoesNotHoldTheFile)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    fp.messages.expect({MsgAnswer::Abort, MsgAnswer::Abort});
    action("MenuGridWidthChg")->trigger();
    action("MenuGridWodthMem")->trigger();
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{"   グリッドが読み込まれていません。           ",
                                        "   グリッドが読み込まれていません。           "}));

    // Filled, but no widths remembered for it.
    switchView();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    action("MenuGridWidthChg")->trigger();
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{"   グリッド幅が記憶されていません。           "}));

    // The grid still holds a.csv when b.csv is opened.
    open("/d/b.csv", "x\r\n");
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    action("MenuGridWodthMem")->trigger();
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{"   グリッドが読み込まれていません。           "}));
}

TEST_F(GridTest, RememberBeforeAnyFileAsksAndDoesNothing)
{
    w = std::make_unique<MainWindow>(pf, std::string());
    fp.messages.expect({MsgAnswer::Yes});
    action("MenuGridWodthMem")->trigger();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, "   グリッド幅を記憶しますか。           ");
    EXPECT_EQ(fp.settings.writes, 0);
}

TEST_F(GridTest, RememberMovesTheFileToSlotOne)
{
    // Slots 1..32 hold /f1 .. /f32; /d/a.csv is new, so slot 32 drops out.
    std::string names = "[ResumeFileName]\n", widths = "[ResumeColumNum]\n";
    for (int k = 1; k <= 32; ++k) {
        names += std::to_string(k) + "=/f" + std::to_string(k) + "\n";
        widths += std::to_string(k) + "=" + std::to_string(k) + "\n";
    }
    fp.settings.contents = "[Keep]\nx=1\n" + names + widths;
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    gridView()->setGridColumnWidth(2, 120);
    fp.messages.expect({MsgAnswer::Yes});
    QTest::keyClick(gridView(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(setting("ResumeFileName", "1"), "/d/a.csv");
    EXPECT_EQ(setting("ResumeColumNum", "1"), "84,84,120");
    EXPECT_EQ(setting("ResumeFileName", "2"), "/f1");
    EXPECT_EQ(setting("ResumeFileName", "32"), "/f31");
    EXPECT_EQ(setting("ResumeColumNum", "32"), "31");
    EXPECT_EQ(setting("Keep", "x"), "1");

    // Remembering again for a file in slot 5 moves only slots 1..4.
    fp.settings.contents = "[ResumeFileName]\n1=/a\n2=/b\n3=/c\n4=/e\n5=/d/a.csv\n6=/g\n"
                           "[ResumeColumNum]\n5=1,1,1\n6=6\n";
    fp.messages.expect({MsgAnswer::Yes});
    action("MenuGridWodthMem")->trigger();
    EXPECT_EQ(setting("ResumeFileName", "1"), "/d/a.csv");
    EXPECT_EQ(setting("ResumeFileName", "2"), "/a");
    EXPECT_EQ(setting("ResumeFileName", "5"), "/e");
    EXPECT_EQ(setting("ResumeFileName", "6"), "/g");
    EXPECT_EQ(setting("ResumeColumNum", "6"), "6");
    EXPECT_EQ(setting("ResumeFileName", "32"), ""); // every key is written, empty ones too
}

TEST_F(GridTest, WidthsAreRememberedAtTheEndOnlyWhenTheGridHoldsTheFile)
{
    fp.settings.contents = "[GridSet]\nWidthSave=1\n";
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    w->close();
    EXPECT_EQ(setting("ResumeFileName", "1"), "<missing>");

    w.reset();
    fp.settings.contents = "[GridSet]\nWidthSave=1\n";
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    w->close();
    EXPECT_EQ(setting("ResumeFileName", "1"), "/d/a.csv");
    EXPECT_EQ(setting("ResumeColumNum", "1"), "84,84,84");
    EXPECT_EQ(setting("GridSet", "WidthSave"), "1");
}

TEST_F(GridTest, EscInTheGridEndsTheProgram)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    QTest::keyClick(gridView(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(GridTest, LinesChangedDuringTheWaitAreCheckedAsTheyAreAfterIt)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n3,4\r\n");
    ASSERT_TRUE(fp.messages.shown.empty());
    // The first processing of events in the switch is the wait of the check's caption, with
    // the fill of the old lines already on its thread.
    bool changed = false;
    fp.events.duringEvents = [this, &changed] {
        if (changed)
            return;
        changed = true;
        w->state().documentLines[1] = "5,6";
        w->state().documentLines[2] = joined(33, "x");
    };
    fp.messages.expect({MsgAnswer::Abort});
    switchView();
    fp.events.duringEvents = nullptr;
    ASSERT_TRUE(changed);

    // The warning is the one the changed lines give; the old lines gave none.
    EXPECT_EQ(fp.messages.texts(),
              std::vector<std::string>{
                  "   2 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r"});
    EXPECT_EQ(grid().gridRowCount(), 4);
    EXPECT_EQ(row(2), (std::vector<std::string>{"1", "5", "6"}));
    EXPECT_EQ(grid().cell(3, 1), "x");
    EXPECT_TRUE(w->state().gridFilled);
}

} // namespace
