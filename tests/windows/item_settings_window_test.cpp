// The item settings window, launched from the main window and driven through its own
// buttons and keys.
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
#include "restructure/item_settings_window.h"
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
const char *const kSelectLine = "    項目を選択して下さい。           ";
const char *const kTooManyItems = "    ３２項目以上の追加はできません。           ";
const char *const kLineTooLong = "   文字数は最大で２５５文字です。           ";
const char *const kAddQuestion = "    保存しますか（追加項目は先頭に追加されます）。           ";
const char *const kSpecialQuestion =
    "    項目内容を \"1\" で保存しますか（追加項目は先頭に追加されます）。           ";

std::string file(const Lines &lines)
{
    std::string bytes;
    for (const auto &l : lines)
        bytes += l + "\r\n";
    return bytes;
}

std::string joined(int n, const std::string &item)
{
    std::string line;
    for (int k = 0; k < n; ++k)
        line += (k ? "," : "") + item;
    return line;
}

struct ItemSettingsTest : ::testing::Test {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<ItemSettingsWindow> form8;

    DocumentState &st() { return main->state(); }
    QListView *mainList() const { return child<QListView>(*main, "ListBox1"); }
    GridView *grid() const { return child<GridView>(*main, "StringGrid1"); }

    void open(const Lines &lines)
    {
        fp.files.files["/d/a.csv"] = file(lines);
        main = std::make_unique<MainWindow>(pf, std::string());
        form8 = std::make_unique<ItemSettingsWindow>(main->state(), pf);
        WindowSet ws;
        ws.itemSettings = form8.get();
        main->setWindows(ws);
        main->show();
        QApplication::setActiveWindow(main.get());
        fp.dialogs.openAnswers.push_back("/d/a.csv");
        child<QAction>(*main, "MenuFileOpen")->trigger();
    }

    // Launches the window from the main window's button with line `row` selected; the script
    // runs while it is shown (no script: the window must not be shown).
    void launch(int row, std::function<void(ItemSettingsWindow &)> script = nullptr)
    {
        main->selectLine(row);
        if (script)
            fp.modal.then([script](QDialog &d) { script(static_cast<ItemSettingsWindow &>(d)); });
        click(*main, "BtnExchange");
        EXPECT_TRUE(fp.modal.scripts.empty());
    }

    static int selected(const ItemSettingsWindow &w)
    {
        const QModelIndexList sel = list(w)->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void click(const QWidget &w, const char *name) { click(button(w, name)); }
    static std::vector<QString> shown(const ItemSettingsWindow &w)
    {
        std::vector<QString> out;
        for (int r = 0; r < list(w)->model()->rowCount(); ++r)
            out.push_back(list(w)->model()->index(r, 0).data().toString());
        return out;
    }
};

TEST_F(ItemSettingsTest, ListsTheSelectedLinesItemsAndSavesTheOrderEverywhere)
{
    open({"A,B,C", "1,2,3", "4,5,6"});
    click(*main, "BtnDispChg"); // the grid is filled and shown
    grid()->setCurrentGridRow(1);
    launch(0, [](ItemSettingsWindow &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Celdo (項目設定)"));
        EXPECT_EQ(shown(w), (std::vector<QString>{"01 : A", "02 : B", "03 : C"}));
        EXPECT_EQ(selected(w), 0);
        EXPECT_EQ(w.focusWidget(), list(w));
        EXPECT_EQ(button(w, "BtnSpecial")->geometry(), QRect(300, 0, 100, 25));
        list(w)->setCurrentIndex(list(w)->model()->index(2, 0));
        click(w, "BtnUp");
        click(w, "BtnUp");
        click(w, "BtnUp"); // already at the top
        EXPECT_EQ(selected(w), 0);
        EXPECT_EQ(shown(w), (std::vector<QString>{"03 : C", "01 : A", "02 : B"}));
        click(w, "BtnSave");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st().FileLines, (Lines{"C,A,B", "3,1,2", "6,4,5"}));
    EXPECT_TRUE(st().Changed);
    EXPECT_EQ(st().CurrentRow, 0);
    EXPECT_EQ(mainList()->model()->index(1, 0).data().toString(), QStringLiteral("3,1,2"));
    EXPECT_EQ(grid()->gridModel().cell(1, 0), "C");
    EXPECT_EQ(grid()->gridModel().cell(3, 2), "2");
    EXPECT_EQ(grid()->currentGridRow(), 1);
}

TEST_F(ItemSettingsTest, DeleteMovesAndTheNumbersEntriesKeep)
{
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes}); // the item-count questions
    open({"\x96\xbc\x91\x4f,\"x,y\",z", "1,2,3,4", "5"});
    fp.messages.clear();
    launch(1, [](ItemSettingsWindow &w) {
        // The items of line 1, its fourth one included; the header's names are not used.
        EXPECT_EQ(w.entryCount(), 4);
        list(w)->setCurrentIndex(list(w)->model()->index(3, 0));
        click(w, "BtnDelete"); // the last one: the entry above is selected
        EXPECT_EQ(selected(w), 2);
        list(w)->setCurrentIndex(list(w)->model()->index(0, 0));
        click(w, "BtnDelete"); // the first: the one that moved into its place
        EXPECT_EQ(selected(w), 0);
        click(w, "BtnDown");
        click(w, "BtnDown"); // already the last
        EXPECT_EQ(shown(w), (std::vector<QString>{"03 : 3", "02 : 2"}));
        click(w, "BtnDelete");
        EXPECT_EQ(selected(w), 0);
        click(w, "BtnDelete"); // the last entry stays
        EXPECT_EQ(shown(w), (std::vector<QString>{"03 : 3"}));
        click(w, "BtnSave");
    });
    // Item 3 of every line; the one-item line gets an empty item.
    EXPECT_EQ(st().FileLines, (Lines{"z", "3", ""}));
    EXPECT_EQ(st().CurrentRow, 1);
}

TEST_F(ItemSettingsTest, QuotedItemsShowWholeAndTheHeaderListsDecoded)
{
    open({"\x96\xbc\x91\x4f,\"x,y\",z", "1,2,3"});
    launch(0, [](ItemSettingsWindow &w) {
        EXPECT_EQ(shown(w), (std::vector<QString>{"01 : 名前", "02 : \"x,y\"", "03 : z"}));
        EXPECT_EQ(w.entries()[0], "01 : \x96\xbc\x91\x4f");
        click(w, "BtnCancel");
    });
    EXPECT_FALSE(st().Changed);
    EXPECT_EQ(st().CurrentRow, 0);
}

TEST_F(ItemSettingsTest, ARefusedLineOrNoLineShowsNoWindow)
{
    open({"a,b", "1,2"});
    st().FileLines.push_back(joined(33, "x")); // no file brings such a line in
    main->refillList();
    fp.messages.expect({MsgAnswer::Abort});
    launch(2);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u);
    EXPECT_TRUE(fp.modal.shownTitles.empty());
    EXPECT_TRUE(form8->entries().empty());

    // No line selected: nothing to list.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    launch(-1);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, kSelectLine);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(fp.modal.shownTitles.empty());
    EXPECT_EQ(st().FileLines.size(), 3u);
    EXPECT_FALSE(st().Changed);
}

TEST_F(ItemSettingsTest, ADocumentWithoutLinesAsksForALine)
{
    fp.files.files["/d/empty.csv"] = "";
    main = std::make_unique<MainWindow>(pf, std::string());
    form8 = std::make_unique<ItemSettingsWindow>(main->state(), pf);
    WindowSet ws;
    ws.itemSettings = form8.get();
    main->setWindows(ws);
    main->show();
    fp.dialogs.openAnswers.push_back("/d/empty.csv");
    child<QAction>(*main, "MenuFileOpen")->trigger();
    ASSERT_TRUE(st().FileLines.empty());
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    launch(-1);
    EXPECT_EQ(fp.messages.texts(), Lines{kSelectLine});
    EXPECT_TRUE(fp.modal.shownTitles.empty());
}

TEST_F(ItemSettingsTest, ASaveCutsOnlyWhatTheUserDeletedOrAgreedTo)
{
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes}); // the item-count questions
    open({"A,B,C", "1,2", "4,5,6", "7,8,9,10"});
    const Lines before = st().FileLines.toStrings();

    // Opened on the short line and saved as listed: no line changes.
    fp.messages.clear();
    launch(1, [&](ItemSettingsWindow &w) {
        EXPECT_EQ(w.entryCount(), 2);
        click(w, "BtnSave");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(st().FileLines == before);
    EXPECT_FALSE(st().Changed);
    EXPECT_TRUE(fp.messages.shown.empty());

    // A move would cut the three lines with more items than listed: asked first, and No
    // saves nothing.
    const std::string kAsk = "    一覧より項目の多い行が 3 行あり，一覧にない項目は削除されます。\n\r"
                             "    保存しますか。           ";
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        fp.messages.clear();
        launch(1, [&](ItemSettingsWindow &w) {
            list(w)->setCurrentIndex(list(w)->model()->index(1, 0));
            click(w, "BtnUp");
            fp.messages.expect({answer});
            click(w, "BtnSave");
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kAsk});
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
        if (answer == MsgAnswer::No) {
            EXPECT_TRUE(st().FileLines == before);
            EXPECT_FALSE(st().Changed);
        }
    }
    EXPECT_EQ(st().FileLines, (Lines{"B,A", "2,1", "5,4", "8,7"}));
    EXPECT_TRUE(st().Changed);

    // A deletion on the longest line cuts only the deleted item, without a question.
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
    open({"A,B,C", "1,2", "4,5,6", "7,8,9,10"});
    fp.messages.clear();
    launch(3, [&](ItemSettingsWindow &w) {
        list(w)->setCurrentIndex(list(w)->model()->index(0, 0));
        click(w, "BtnDelete");
        click(w, "BtnSave");
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st().FileLines, (Lines{"B,C,", "2,,", "5,6,", "8,9,10"}));
}

TEST_F(ItemSettingsTest, ASaveRefusedAnywhereClosesAndChangesNoLine)
{
    open({"A,B", "1,2", "3,4"});
    st().FileLines.push_back(joined(33, "x"));
    main->refillList();
    const Lines before = st().FileLines.toStrings();
    launch(0, [&](ItemSettingsWindow &w) {
        click(w, "BtnDown");
        fp.messages.expect({MsgAnswer::Abort});
        click(w, "BtnSave");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(st().FileLines == before);
    EXPECT_FALSE(st().Changed);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   3 行目の項目の数が，33 以上です。", 0), 0u);

    // A short line that the listed order would make longer than 255 bytes.
    fp.messages.expect({MsgAnswer::Yes}); // the item-count question
    // 227 bytes in three items; thirty-two make 29 more commas.
    open({joined(32, "h"),
          std::string(100, 'x') + "," + std::string(100, 'y') + "," + std::string(25, 'z')});
    const Lines before2 = st().FileLines.toStrings();
    launch(0, [&](ItemSettingsWindow &w) {
        click(w, "BtnDown");
        fp.messages.expect({MsgAnswer::Abort});
        click(w, "BtnSave");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(st().FileLines == before2);
    EXPECT_FALSE(st().Changed);
    EXPECT_EQ(fp.messages.texts().back(), kLineTooLong);
}

TEST_F(ItemSettingsTest, AddButtonsAskPrefixEveryLineAndClose)
{
    open({"A,B", "1,2"});
    launch(1, [&](ItemSettingsWindow &w) {
        click(w, "BtnDelete"); // not applied by an add
        fp.messages.expect({MsgAnswer::No});
        click(w, "BtnAdd");
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st().FileLines, (Lines{"A,B", "1,2"}));
    EXPECT_FALSE(st().Changed);

    launch(1, [&](ItemSettingsWindow &w) {
        fp.messages.expect({MsgAnswer::Yes});
        click(w, "BtnAdd");
    });
    EXPECT_EQ(st().FileLines, (Lines{",A,B", ",1,2"}));
    EXPECT_EQ(st().CurrentRow, 1);
    EXPECT_EQ(main->selectedLine(), 1);

    launch(0, [&](ItemSettingsWindow &w) {
        fp.messages.expect({MsgAnswer::Yes});
        click(w, "BtnSpecial");
    });
    EXPECT_EQ(st().FileLines, (Lines{"\"1\",,A,B", "\"1\",,1,2"}));
    EXPECT_EQ(mainList()->model()->index(0, 0).data().toString(),
              QStringLiteral("\"1\",,A,B"));
    EXPECT_EQ(fp.messages.texts(), (Lines{kAddQuestion, kAddQuestion, kSpecialQuestion}));
}

TEST_F(ItemSettingsTest, ThirtyTwoItemsRefuseBothAddsWithoutAsking)
{
    const std::string full = joined(32, "abcdefg"); // 255 bytes
    open({full, full});
    for (int variant = 0; variant < 2; ++variant) {
        launch(1, [&](ItemSettingsWindow &w) {
            EXPECT_EQ(w.entryCount(), 32);
            if (variant == 1)
                click(w, "BtnDelete"); // fewer entries, but the lines keep their 32 items
            fp.messages.expect({MsgAnswer::Yes});
            click(variant == 0 ? button(w, "BtnAdd") : button(w, "BtnSpecial"));
            EXPECT_FALSE(w.isVisible());
        });
    }
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    for (const auto &box : fp.messages.shown) {
        EXPECT_EQ(box.text, kTooManyItems);
        EXPECT_EQ(box.kind, MsgKind::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::Yes);
    }
    EXPECT_EQ(st().FileLines, (Lines{full, full}));
    EXPECT_FALSE(st().Changed);
}

TEST_F(ItemSettingsTest, EnterAsksToSaveEscapeAsksToReturn)
{
    open({"A,B", "1,2"});
    st().ConfirmDialogs = true;
    launch(1, [&](ItemSettingsWindow &w) {
        click(w, "BtnDown");
        button(w, "BtnDelete")->setFocus();
        fp.messages.expect({MsgAnswer::No});
        // A button too asks, and is not pressed.
        QTest::keyClick(button(w, "BtnDelete"), Qt::Key_Return);
        EXPECT_EQ(w.entryCount(), 2);
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(button(w, "BtnDelete"), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        list(w)->setFocus();
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(w), Qt::Key_Enter);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), (Lines{kSaveQuestion, kReturnQuestion, kSaveQuestion}));
    EXPECT_EQ(st().FileLines, (Lines{"B,A", "2,1"}));

    launch(1, [&](ItemSettingsWindow &w) {
        click(w, "BtnDown");
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(w), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(st().FileLines, (Lines{"B,A", "2,1"}));
    EXPECT_FALSE(st().Changed);
}

TEST_F(ItemSettingsTest, PlacementIsRecordedIntoSlotSevenFromTheNormalStateOnly)
{
    open({"A,B", "1,2"});
    QPoint where;
    launch(0, [&](ItemSettingsWindow &w) {
        w.setGeometry(50, 60, 520, 330);
        where = w.pos();
        click(w, "BtnCancel");
    });
    EXPECT_EQ(st().PosLeft[kWinItemSet], where.x());
    EXPECT_EQ(st().PosTop[kWinItemSet], where.y());
    EXPECT_EQ(st().PosWidth[kWinItemSet], 520);
    EXPECT_EQ(st().PosHeight[kWinItemSet], 330);
    EXPECT_EQ(st().PosWidth[kWinLineOrder], -1);

    launch(0, [&](ItemSettingsWindow &w) {
        EXPECT_EQ(w.size(), QSize(520, 330));
        QTest::keyClick(button(w, "BtnUp"), Qt::Key_BracketLeft, Qt::ControlModifier);
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        fp.messages.expect({MsgAnswer::Yes});
        click(w, "BtnAdd");
    });
    EXPECT_EQ(st().PosWidth[kWinItemSet], 520);
    EXPECT_EQ(st().FileLines, (Lines{",A,B", ",1,2"}));
}

} // namespace
