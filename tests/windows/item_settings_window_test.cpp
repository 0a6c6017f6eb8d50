// The item settings window, launched from the main window and driven through its own
// buttons and keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "restructure/item_settings_window.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct ItemSettingsTest : WindowFixture<ItemSettingsWindow, &WindowSet::itemSettings> {
    void open(const Lines &lines) { openFresh("/d/a.csv", fileOf(lines)); }

    // Launches the window from the main window's button with line `row` selected; the script
    // runs while it is shown (no script: the window must not be shown).
    void launch(int row, const std::function<void(ItemSettingsWindow &)> &script = nullptr)
    {
        w->selectLine(row);
        if (script)
            fp.modal.then([script](QDialog &d) { script(static_cast<ItemSettingsWindow &>(d)); });
        click(*w, "BtnExchange");
        EXPECT_TRUE(fp.modal.scripts.empty());
    }

    static int selected(const ItemSettingsWindow &win)
    {
        const QModelIndexList sel = list(win)->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
    static void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void click(const QWidget &win, const char *name) { click(button(win, name)); }
    static std::vector<QString> shown(const ItemSettingsWindow &win)
    {
        std::vector<QString> out;
        for (int r = 0; r < list(win)->model()->rowCount(); ++r)
            out.push_back(list(win)->model()->index(r, 0).data().toString());
        return out;
    }
};

TEST_F(ItemSettingsTest, ListsTheSelectedLinesItemsAndSavesTheOrderEverywhere)
{
    open({"A,B,C", "1,2,3", "4,5,6"});
    click(*w, "BtnDispChg"); // the grid is filled and shown
    gridView()->setCurrentGridRow(1);
    launch(0, [](ItemSettingsWindow &win) {
        EXPECT_EQ(win.windowTitle(), QStringLiteral("Celdo (項目設定)"));
        EXPECT_EQ(shown(win), (std::vector<QString>{"01 : A", "02 : B", "03 : C"}));
        EXPECT_EQ(selected(win), 0);
        EXPECT_EQ(win.focusWidget(), list(win));
        EXPECT_EQ(button(win, "BtnSpecial")->geometry(), QRect(300, 0, 100, 25));
        list(win)->setCurrentIndex(list(win)->model()->index(2, 0));
        click(win, "BtnUp");
        click(win, "BtnUp");
        click(win, "BtnUp"); // already at the top
        EXPECT_EQ(selected(win), 0);
        EXPECT_EQ(shown(win), (std::vector<QString>{"03 : C", "01 : A", "02 : B"}));
        click(win, "BtnSave");
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(st().documentLines, (Lines{"C,A,B", "3,1,2", "6,4,5"}));
    EXPECT_TRUE(changed());
    EXPECT_EQ(lastRow(), 0);
    EXPECT_EQ(list()->model()->index(1, 0).data().toString(), QStringLiteral("3,1,2"));
    EXPECT_EQ(gridView()->gridModel().cell(0, 1), "C");
    EXPECT_EQ(gridView()->gridModel().cell(2, 3), "2");
    EXPECT_EQ(gridView()->currentGridRow(), 1);
}

TEST_F(ItemSettingsTest, DeleteMovesAndTheNumbersEntriesKeep)
{
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes}); // the item-count questions
    open({"\x96\xbc\x91\x4f,\"x,y\",z", "1,2,3,4", "5"});
    fp.messages.clear();
    launch(1, [](ItemSettingsWindow &win) {
        // The items of line 1, its fourth one included; the header's names are not used.
        EXPECT_EQ(win.entryCount(), 4);
        list(win)->setCurrentIndex(list(win)->model()->index(3, 0));
        click(win, "BtnDelete"); // the last one: the entry above is selected
        EXPECT_EQ(selected(win), 2);
        list(win)->setCurrentIndex(list(win)->model()->index(0, 0));
        click(win, "BtnDelete"); // the first: the one that moved into its place
        EXPECT_EQ(selected(win), 0);
        click(win, "BtnDown");
        click(win, "BtnDown"); // already the last
        EXPECT_EQ(shown(win), (std::vector<QString>{"03 : 3", "02 : 2"}));
        click(win, "BtnDelete");
        EXPECT_EQ(selected(win), 0);
        click(win, "BtnDelete"); // the last entry stays
        EXPECT_EQ(shown(win), (std::vector<QString>{"03 : 3"}));
        click(win, "BtnSave");
    });
    // Item 3 of every line; the one-item line gets an empty item.
    EXPECT_EQ(st().documentLines, (Lines{"z", "3", ""}));
    EXPECT_EQ(lastRow(), 1);
}

TEST_F(ItemSettingsTest, QuotedItemsShowWholeAndTheHeaderListsDecoded)
{
    open({"\x96\xbc\x91\x4f,\"x,y\",z", "1,2,3"});
    launch(0, [](ItemSettingsWindow &win) {
        EXPECT_EQ(shown(win), (std::vector<QString>{"01 : 名前", "02 : \"x,y\"", "03 : z"}));
        EXPECT_EQ(win.entries()[0], "01 : \x96\xbc\x91\x4f");
        click(win, "BtnCancel");
    });
    EXPECT_FALSE(changed());
    EXPECT_EQ(lastRow(), 0);
}

TEST_F(ItemSettingsTest, ARefusedLineOrNoLineShowsNoWindow)
{
    open({"a,b", "1,2"});
    st().documentLines.push_back(joined(33, "x")); // no file brings such a line in
    w->refillList();
    fp.messages.expect({MsgAnswer::Abort});
    launch(2);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u);
    EXPECT_TRUE(fp.modal.shownTitles.empty());
    EXPECT_TRUE(window->entries().empty());

    // No line selected: nothing to list.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    launch(-1);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kSelectItem);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(fp.modal.shownTitles.empty());
    EXPECT_EQ(st().documentLines.size(), 3u);
    EXPECT_FALSE(changed());
}

TEST_F(ItemSettingsTest, ADocumentWithoutLinesAsksForALine)
{
    openFresh("/d/empty.csv", "");
    ASSERT_TRUE(st().documentLines.empty());
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    launch(-1);
    EXPECT_EQ(fp.messages.texts(), Lines{texts::kSelectItem});
    EXPECT_TRUE(fp.modal.shownTitles.empty());
}

TEST_F(ItemSettingsTest, ASaveCutsOnlyWhatTheUserDeletedOrAgreedTo)
{
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes}); // the item-count questions
    open({"A,B,C", "1,2", "4,5,6", "7,8,9,10"});
    const Lines before = st().documentLines.toStrings();

    // Opened on the short line and saved as listed: no line changes.
    fp.messages.clear();
    launch(1, [&](ItemSettingsWindow &win) {
        EXPECT_EQ(win.entryCount(), 2);
        click(win, "BtnSave");
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_TRUE(st().documentLines == before);
    EXPECT_FALSE(changed());
    EXPECT_TRUE(fp.messages.shown.empty());

    // A move would cut the three lines with more items than listed: asked first, and No
    // saves nothing.
    const std::string kAsk =
        "    一覧より項目の多い行が 3 行あり，一覧にない項目は削除されます。\n\r"
        "    保存しますか。           ";
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        fp.messages.clear();
        launch(1, [&](ItemSettingsWindow &win) {
            list(win)->setCurrentIndex(list(win)->model()->index(1, 0));
            click(win, "BtnUp");
            fp.messages.expect({answer});
            click(win, "BtnSave");
            EXPECT_FALSE(win.isVisible());
        });
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kAsk});
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
        if (answer == MsgAnswer::No) {
            EXPECT_TRUE(st().documentLines == before);
            EXPECT_FALSE(changed());
        }
    }
    EXPECT_EQ(st().documentLines, (Lines{"B,A", "2,1", "5,4", "8,7"}));
    EXPECT_TRUE(changed());

    // A deletion on the longest line cuts only the deleted item, without a question.
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
    open({"A,B,C", "1,2", "4,5,6", "7,8,9,10"});
    fp.messages.clear();
    launch(3, [&](ItemSettingsWindow &win) {
        list(win)->setCurrentIndex(list(win)->model()->index(0, 0));
        click(win, "BtnDelete");
        click(win, "BtnSave");
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st().documentLines, (Lines{"B,C,", "2,,", "5,6,", "8,9,10"}));
}

TEST_F(ItemSettingsTest, ASaveRefusedAnywhereClosesAndChangesNoLine)
{
    const struct {
        const char *name;
        Lines file;
        bool countQuestion;  // the open asks about the item counts (answered はい)
        std::string added;   // a line no file brings in, added after the open; "" for none
        std::string refusal; // the box shown on the save
        bool wholeText;      // refusal is the whole text, not only its start
    } cases[] = {
        {"ALineOfThirtyThreeItems",
         {"A,B", "1,2", "3,4"},
         false,
         joined(33, "x"),
         "   3 行目の項目の数が，33 以上です。",
         false},
        // A short line that the listed order would make longer than 255 bytes: 227 bytes in
        // three items, and thirty-two make 29 more commas.
        {"AShortLineMadeLongerThan255Bytes",
         {joined(32, "h"),
          std::string(100, 'x') + "," + std::string(100, 'y') + "," + std::string(25, 'z')},
         true,
         "",
         texts::kLineTooLong,
         true},
    };
    for (const auto &c : cases) {
        if (c.countQuestion)
            fp.messages.expect({MsgAnswer::Yes});
        open(c.file);
        fp.messages.clear();
        if (!c.added.empty()) {
            st().documentLines.push_back(c.added);
            w->refillList();
        }
        const Lines before = st().documentLines.toStrings();
        launch(0, [&](ItemSettingsWindow &win) {
            click(win, "BtnDown");
            fp.messages.expect({MsgAnswer::Abort});
            click(win, "BtnSave");
            EXPECT_FALSE(win.isVisible()) << c.name;
        });
        EXPECT_TRUE(st().documentLines == before) << c.name;
        EXPECT_FALSE(changed()) << c.name;
        ASSERT_EQ(fp.messages.shown.size(), 1u) << c.name;
        const std::string &text = fp.messages.shown[0].text;
        if (c.wholeText)
            EXPECT_EQ(text, c.refusal) << c.name;
        else
            EXPECT_EQ(text.rfind(c.refusal, 0), 0u) << c.name << ": " << text;
    }
}

TEST_F(ItemSettingsTest, AddButtonsAskPrefixEveryLineAndClose)
{
    open({"A,B", "1,2"});
    launch(1, [&](ItemSettingsWindow &win) {
        click(win, "BtnDelete"); // not applied by an add
        fp.messages.expect({MsgAnswer::No});
        click(win, "BtnAdd");
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(st().documentLines, (Lines{"A,B", "1,2"}));
    EXPECT_FALSE(changed());

    launch(1, [&](ItemSettingsWindow &win) {
        fp.messages.expect({MsgAnswer::Yes});
        click(win, "BtnAdd");
    });
    EXPECT_EQ(st().documentLines, (Lines{",A,B", ",1,2"}));
    EXPECT_EQ(lastRow(), 1);
    EXPECT_EQ(w->selectedLine(), 1);

    launch(0, [&](ItemSettingsWindow &win) {
        fp.messages.expect({MsgAnswer::Yes});
        click(win, "BtnSpecial");
    });
    EXPECT_EQ(st().documentLines, (Lines{"\"1\",,A,B", "\"1\",,1,2"}));
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), QStringLiteral("\"1\",,A,B"));
    EXPECT_EQ(fp.messages.texts(), (Lines{texts::kAddItemsQuestion, texts::kAddItemsQuestion,
                                          texts::kAddSpecialItemsQuestion}));
}

TEST_F(ItemSettingsTest, ThirtyTwoItemsRefuseBothAddsWithoutAsking)
{
    const std::string full = joined(32, "abcdefg"); // 255 bytes
    open({full, full});
    for (int variant = 0; variant < 2; ++variant) {
        launch(1, [&](ItemSettingsWindow &win) {
            EXPECT_EQ(win.entryCount(), 32);
            if (variant == 1)
                click(win, "BtnDelete"); // fewer entries, but the lines keep their 32 items
            fp.messages.expect({MsgAnswer::Yes});
            click(variant == 0 ? button(win, "BtnAdd") : button(win, "BtnSpecial"));
            EXPECT_FALSE(win.isVisible());
        });
    }
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    for (const auto &box : fp.messages.shown) {
        EXPECT_EQ(box.text, texts::kTooManyItems);
        EXPECT_EQ(box.kind, MsgKind::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::Yes);
    }
    EXPECT_EQ(st().documentLines, (Lines{full, full}));
    EXPECT_FALSE(changed());
}

TEST_F(ItemSettingsTest, EnterAsksToSaveEscapeAsksToReturn)
{
    open({"A,B", "1,2"});
    st().confirmClosing = true;
    launch(1, [&](ItemSettingsWindow &win) {
        click(win, "BtnDown");
        button(win, "BtnDelete")->setFocus();
        fp.messages.expect({MsgAnswer::No});
        // A button too asks, and is not pressed.
        QTest::keyClick(button(win, "BtnDelete"), Qt::Key_Return);
        EXPECT_EQ(win.entryCount(), 2);
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(button(win, "BtnDelete"), Qt::Key_Escape);
        EXPECT_TRUE(win.isVisible());
        list(win)->setFocus();
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(win), Qt::Key_Enter);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(),
              (Lines{texts::kSaveQuestion, texts::kReturnQuestion, texts::kSaveQuestion}));
    EXPECT_EQ(st().documentLines, (Lines{"B,A", "2,1"}));

    // Moves are dropped after いいえ to the save question that follows the return question.
    fp.messages.clear();
    launch(1, [&](ItemSettingsWindow &win) {
        click(win, "BtnDown");
        fp.messages.expect({MsgAnswer::Yes, MsgAnswer::No});
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), (Lines{texts::kReturnQuestion, texts::kSaveQuestion}));
    EXPECT_EQ(st().documentLines, (Lines{"B,A", "2,1"}));
    EXPECT_FALSE(changed());
}

// Esc asks before moved or deleted items are lost: はい saves, ｷｬﾝｾﾙ keeps the window; with the
// items as listed Esc closes without a question.
TEST_F(ItemSettingsTest, EscapeWithMovedItemsAsksToSaveThem)
{
    open({"A,B,C", "1,2,3"});
    launch(0, [&](ItemSettingsWindow &win) {
        click(win, "BtnDelete");
        fp.messages.expect({MsgAnswer::Cancel});
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_TRUE(win.isVisible());
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_EQ(fp.messages.texts(), Lines(2, texts::kSaveQuestion));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(st().documentLines, (Lines{"B,C", "2,3"}));

    fp.messages.clear();
    launch(0, [&](ItemSettingsWindow &win) {
        QTest::keyClick(list(win), Qt::Key_Escape);
        EXPECT_FALSE(win.isVisible());
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st().documentLines, (Lines{"B,C", "2,3"}));
}

} // namespace
