// The file history with its dialog, and the three settings dialogs, driven through the main
// window's menus and the dialogs' own controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "settings/grid_settings_dialog.h"
#include "settings/history_settings_dialog.h"
#include "settings/options_dialog.h"
#include "settings/window_position_dialog.h"
#include "support/document_fixture.h"
#include "support/message_texts.h"
#include "ui/byte_line_edit.h"

namespace {

// Expected for a whole number outside 16 to 256. Text that is no whole number gets a different
// message.
const char *kWidthRange = "   項目幅の設定が範囲外です。           ";

// Builds the four settings dialogs on the main window's state and opens them through its menu
// commands. A test calls start(), queues what the user does with whenShown, then triggers the
// command; the script runs inside the trigger, so the state can be checked right after it. The
// settings file is a string in the fake platform: text put there before start() is what the
// program reads, and closing the main window writes it back.
struct SettingsTest : DocumentFixture {
    std::unique_ptr<WindowPositionDialog> positions;
    std::unique_ptr<HistorySettingsDialog> history;
    std::unique_ptr<GridSettingsDialog> grid;
    std::unique_ptr<OptionsDialog> options;

    static QPushButton *button(const QDialog &d, const char *name)
    {
        return child<QPushButton>(d, name);
    }
    static QCheckBox *check(const QDialog &d, const char *name)
    {
        return child<QCheckBox>(d, name);
    }
    // The check box of the window-position dialog at index, 0 first in the dialog's order.
    static QCheckBox *positionBox(const QDialog &d, int index)
    {
        // Control names count from 1, so index 0 is CheckBox1.
        return check(d, ("CheckBox" + std::to_string(index + 1)).c_str());
    }
    static ByteLineEdit *edit(const QDialog &d) { return child<ByteLineEdit>(d, "Edit1"); }
    void openViaDialog(const std::string &path)
    {
        // A path that already has contents keeps them, so a test can supply its own file first or
        // open the same one twice.
        if (!fp.files.files.count(path))
            fp.files.files[path] = "a,b\r\n1,2\r\n";
        fp.dialogs.openAnswers.push_back(path);
        action("MenuFileOpen")->trigger();
    }
    template <class D>
    void whenShown(std::function<void(D &)> f)
    {
        // f is copied into the queued script, because the script runs after whenShown has
        // returned. The cast is unchecked: D must be the dialog that the next command opens.
        fp.modal.then([f](QDialog &d) { f(static_cast<D &>(d)); });
    }
    static void setText(ByteLineEdit *e, const char *text)
    {
        // The old text goes first, then the new one is typed key by key, so it passes through the
        // edit's own key handling and is not simply set.
        e->clear();
        QTest::keyClicks(e, text);
    }
    // The history as the File menu shows it: the visible items' captions, top first.
    std::vector<std::string> menuHistory() const
    {
        std::vector<std::string> out;
        // Slots count from 1. A hidden item is skipped, but a visible one with an empty caption is
        // kept, so an empty history entry can be told from an unused slot.
        for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
            const QAction *item = action(("MenuFileOpen" + std::to_string(k)).c_str());
            if (item->isVisible())
                out.push_back(item->text().toStdString());
        }
        return out;
    }
    void setCount(const char *count)
    {
        // Capturing the bare pointer is enough here, as the script runs within the trigger below,
        // before the caller's text can go away.
        whenShown<HistorySettingsDialog>([count](HistorySettingsDialog &d) {
            setText(edit(d), count);
            QTest::keyClick(edit(d), Qt::Key_Return);
        });
        action("MenuFileOpenMem")->trigger();
    }

protected:
    void addWindows(WindowSet &windows) override
    {
        // The main window must exist by now, since the dialogs are built on its state. The fixture
        // keeps ownership; the window set gets plain pointers.
        positions = std::make_unique<WindowPositionDialog>(w->state(), pf);
        history = std::make_unique<HistorySettingsDialog>(w->state(), pf);
        grid = std::make_unique<GridSettingsDialog>(w->state(), pf);
        options = std::make_unique<OptionsDialog>(w->state(), pf);
        windows.positions = positions.get();
        windows.history = history.get();
        windows.gridSettings = grid.get();
        windows.options = options.get();
    }
};

TEST_F(SettingsTest, DialogsShareTheirFrameAndLabels)
{
    start();
    for (SettingsDialog *d : std::initializer_list<SettingsDialog *>{positions.get(), history.get(),
                                                                     grid.get(), options.get()}) {
        EXPECT_EQ(d->size(), QSize(392, 193));
        EXPECT_EQ(button(*d, "BtnCancel")->text().toStdString(), "ｷｬﾝｾﾙ");
        EXPECT_EQ(button(*d, "BtnCancel")->geometry(), QRect(0, 0, 100, 25));
        EXPECT_EQ(button(*d, "BtnSave")->text().toStdString(), "保存(&S)");
        EXPECT_EQ(button(*d, "BtnSave")->geometry(), QRect(100, 0, 100, 25));
    }
    EXPECT_EQ(positions->windowTitle().toStdString(), "Celdo (画面位置保存設定)");
    EXPECT_EQ(history->windowTitle().toStdString(), "Celdo (ﾌｧｲﾙ履歴設定)");
    EXPECT_EQ(grid->windowTitle().toStdString(), "Celdo (グリッド表示設定)");
    EXPECT_EQ(options->windowTitle().toStdString(), "Celdo (各種設定)");
    // Box order and window number differ from the fourth box on: box 3 belongs to window 7 and box
    // 4 to window 6. Pairing caption and number catches a box that is wired to the wrong slot.
    std::vector<std::pair<std::string, int>> boxes;
    for (int i = 0; i < WindowPositionDialog::kBoxes; ++i)
        boxes.emplace_back(positionBox(*positions, i)->text().toStdString(),
                           positions->windowOfBox(i));
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, int>>{{"メイン", 0},
                                                               {"閲覧/編集", 1},
                                                               {"並順設定", 2},
                                                               {"項目設定", 7},
                                                               {"新規作成", 6},
                                                               {"並順結合", 8},
                                                               {"型式変更", 9},
                                                               {"並替", 10}}));
    // Box 3 stands in the left column and box 5 in the right one, 200 pixels further over.
    EXPECT_EQ(positionBox(*positions, 3)->geometry(), QRect(20, 130, 150, 25));
    EXPECT_EQ(positionBox(*positions, 5)->geometry(), QRect(220, 40, 150, 25));
    EXPECT_EQ(child<QLabel>(*history, "Label2")->text().toStdString(), "(0-9 : 0 は履歴項目のｸﾘｱ)");
    // One byte is enough for a count of 0 to 9.
    EXPECT_EQ(edit(*history)->maxBytes(), 1);
    EXPECT_EQ(child<QLabel>(*grid, "Label1")->text().toStdString(), "項目幅の既定値(16-256)");
    // Three bytes hold the largest width, 256, but also 257 and above, so the range still has to
    // be checked on saving.
    EXPECT_EQ(edit(*grid)->maxBytes(), 3);
    EXPECT_EQ(check(*options, "CheckCloseDialogDisp")->text().toStdString(), "終了時の確認表示");
}

TEST_F(SettingsTest, PositionFlagsGoToTheirSlotsAndReachTheFileAtTheEnd)
{
    start();
    w->state().placementLeft[0] = 10; // a recorded placement that the flag must not touch
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        EXPECT_EQ(d.pos(), QPoint((1024 - 392) / 2, (768 - 193) / 2));
        for (int i = 0; i < WindowPositionDialog::kBoxes; ++i)
            EXPECT_TRUE(positionBox(d, i)->isChecked());
        positionBox(d, 0)->setChecked(false); // メイン
        positionBox(d, 2)->setChecked(false); // 並順設定
        QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton);
    });
    action("MenuFormPos")->trigger();
    EXPECT_FALSE(w->state().placementKept[kWinMain]);
    EXPECT_FALSE(w->state().placementKept[kWinLineOrder]);
    EXPECT_TRUE(w->state().placementKept[kWinItemSet]);
    EXPECT_EQ(w->state().placementLeft[0], 10);

    // Cancel changes nothing, and the next opening shows the saved states again.
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        positionBox(d, 3)->setChecked(false);
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    action("MenuFormPos")->trigger();
    EXPECT_TRUE(w->state().placementKept[kWinItemSet]);
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        EXPECT_FALSE(positionBox(d, 0)->isChecked());
        EXPECT_TRUE(positionBox(d, 3)->isChecked());
        positionBox(d, 3)->setChecked(false);               // 項目設定
        QTest::keyClick(positionBox(d, 3), Qt::Key_Return); // Enter on a check box saves nothing
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(button(d, "BtnSave"), Qt::Key_Return);
    });
    action("MenuFormPos")->trigger();
    EXPECT_FALSE(w->state().placementKept[kWinItemSet]);

    w->close();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("FormMain", "Mem"), "0");
    EXPECT_EQ(ini.value("FormItemset", "Mem"), "0");
    EXPECT_EQ(ini.value("FormExchange", "Mem"), "0");
    EXPECT_EQ(ini.value("FormView", "Mem"), "1");
}

TEST_F(SettingsTest, EscAsksWhenConfirmationsAreOnAndNoKeepsTheChanges)
{
    start();
    // Off: Esc closes at once, without a change.
    whenShown<OptionsDialog>([](OptionsDialog &d) {
        check(d, "CheckCloseDialogDisp")->setChecked(true);
        QTest::keyClick(check(d, "CheckCloseDialogDisp"), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    action("MenuOptionSet")->trigger();
    EXPECT_FALSE(w->state().confirmClosing);
    EXPECT_TRUE(fp.messages.shown.empty());

    whenShown<OptionsDialog>([](OptionsDialog &d) {
        QTest::keyClick(check(d, "CheckCloseDialogDisp"), Qt::Key_Space);
        QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton);
    });
    action("MenuOptionSet")->trigger();
    ASSERT_TRUE(w->state().confirmClosing);

    // On: the next Esc asks; いいえ keeps the dialog with its unsaved change, はい closes.
    fp.messages.expect({MsgAnswer::No, MsgAnswer::Yes});
    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        check(d, "CheckGridDisp")->setChecked(false);
        QTest::keyClick(button(d, "BtnCancel"), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(check(d, "CheckGridDisp")->isChecked());
        QTest::keyClick(edit(d), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    action("MenuGridSet")->trigger();
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>(2, texts::kReturnQuestion));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(w->state().gridFillsWhenShown);

    // And the main window asks before it ends.
    fp.messages.expect({MsgAnswer::No});
    QTest::keyClick(child<QListView>(*w, "ListBox1"), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fp.messages.texts().back(), texts::kQuitQuestion);
}

TEST_F(SettingsTest, GridWidthIsCheckedBeforeAnySettingChanges)
{
    start();
    const struct {
        const char *text;
        std::optional<MsgKind> refusal;
        const char *message;
    } cases[] = {
        {"15", MsgKind::Warning, kWidthRange},
        {"257", MsgKind::Warning, kWidthRange},
        {"-1", MsgKind::Warning, kWidthRange},
        {"abc", MsgKind::Error, "'abc' は整数ではありません"},
        {"", MsgKind::Error, "'' は整数ではありません"},
        {"16", std::nullopt, ""},
        {"256", std::nullopt, ""},
        {"$20", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        fp.messages.clear();
        const std::int16_t before = w->state().gridColumnWidth;
        bool stayedOpen = false;
        if (c.refusal)
            fp.messages.expect({*c.refusal == MsgKind::Warning ? MsgAnswer::Abort : MsgAnswer::Ok});
        whenShown<GridSettingsDialog>([&c, &stayedOpen](GridSettingsDialog &d) {
            check(d, "CheckGridWidthSave")->setChecked(true);
            setText(edit(d), c.text);
            QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton);
            stayedOpen = d.isVisible();
            EXPECT_EQ(edit(d)->text().toStdString(), c.text);
        });
        action("MenuGridSet")->trigger();
        EXPECT_EQ(stayedOpen, c.refusal.has_value()) << c.text;
        if (c.refusal) {
            ASSERT_EQ(fp.messages.shown.size(), 1u) << c.text;
            EXPECT_EQ(fp.messages.shown[0].kind, *c.refusal);
            EXPECT_EQ(fp.messages.shown[0].text, c.message);
            EXPECT_EQ(w->state().gridColumnWidth, before);
            EXPECT_FALSE(w->state().gridSavesWidthsAtExit);
        } else {
            EXPECT_TRUE(fp.messages.shown.empty()) << c.text;
            EXPECT_EQ(w->state().gridColumnWidth, std::stoi(c.text[0] == '$' ? "32" : c.text));
            EXPECT_TRUE(w->state().gridSavesWidthsAtExit);
            w->state().gridSavesWidthsAtExit = false;
        }
    }
}

TEST_F(SettingsTest, GridDisplaySwitchedOffEmptiesTheShownGridAndOnRefillsIt)
{
    start();
    openViaDialog("/d/a.csv");
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    GridView *gridView = child<GridView>(*w, "StringGrid1");
    GridModel &cells = gridView->gridModel();
    ASSERT_EQ(cells.cell(2, 1), "1");
    gridView->setGridColumnWidth(1, 200);

    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        EXPECT_EQ(edit(d)->text().toStdString(), "84");
        check(d, "CheckGridDisp")->setChecked(false);
        setText(edit(d), "50");
        QTest::keyClick(edit(d), Qt::Key_Return); // Enter in the width saves
    });
    action("MenuGridSet")->trigger();
    EXPECT_FALSE(gridView->isHidden());
    EXPECT_EQ(cells.cell(0, 0), "");
    EXPECT_EQ(cells.cell(2, 1), "");
    EXPECT_EQ(gridView->gridColumnWidth(1), 50);
    EXPECT_FALSE(w->state().gridFilled);

    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        check(d, "CheckGridDisp")->setChecked(true);
        QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton);
    });
    action("MenuGridSet")->trigger();
    EXPECT_EQ(cells.cell(2, 1), "1");
    EXPECT_TRUE(w->gridHoldsFile());
    EXPECT_TRUE(w->state().gridFilled);

    // While the list is shown, nothing is filled until the grid is shown again.
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    fp.files.files["/d/a.csv"] = "x,y\r\n7,8\r\n";
    whenShown<GridSettingsDialog>(
        [](GridSettingsDialog &d) { QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton); });
    action("MenuGridSet")->trigger();
    EXPECT_FALSE(w->state().gridFilled);
    EXPECT_EQ(cells.cell(2, 1), "1");
}

TEST_F(SettingsTest, HistoryOrderMenuAndCount)
{
    start();
    for (const char *p : {"/d/A.csv", "/d/B.csv", "/d/C.csv", "/d/A.csv"})
        openViaDialog(p);
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/A.csv", "/d/C.csv", "/d/B.csv"}));
    // Another letter case is another file.
    openViaDialog("/d/a.csv");
    EXPECT_EQ(menuHistory(),
              (std::vector<std::string>{"/d/a.csv", "/d/A.csv", "/d/C.csv", "/d/B.csv"}));

    // Lowered to 2: the entries above it go when the dialog closes; raised again, they stay gone.
    whenShown<HistorySettingsDialog>([](HistorySettingsDialog &d) {
        EXPECT_EQ(edit(d)->text().toStdString(), "9");
        setText(edit(d), "2");
        QTest::mouseClick(button(d, "BtnSave"), Qt::LeftButton);
    });
    action("MenuFileOpenMem")->trigger();
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/a.csv", "/d/A.csv"}));
    setCount("9");
    EXPECT_EQ(w->state().recentFilesShown, 9);
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/a.csv", "/d/A.csv"}));
    openViaDialog("/d/D.csv");
    EXPECT_EQ(menuHistory().size(), 3u);

    // Not a count 0 to 9: ignored without a word, and the dialog closes all the same.
    for (const char *bad : {"a", "", "-", " "}) {
        setCount(bad);
        EXPECT_EQ(w->state().recentFilesShown, 9) << bad;
    }
    EXPECT_TRUE(fp.messages.shown.empty());
    setCount("0");
    EXPECT_TRUE(menuHistory().empty());
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(w->state().recentFiles[k], "none");

    // Esc asks when confirmations are on; cancel keeps the count.
    w->state().confirmClosing = true;
    fp.messages.expect({MsgAnswer::Yes});
    whenShown<HistorySettingsDialog>([](HistorySettingsDialog &d) {
        setText(edit(d), "5");
        QTest::keyClick(edit(d), Qt::Key_Escape);
    });
    action("MenuFileOpenMem")->trigger();
    whenShown<HistorySettingsDialog>([](HistorySettingsDialog &d) {
        setText(edit(d), "5");
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    action("MenuFileOpenMem")->trigger();
    EXPECT_EQ(w->state().recentFilesShown, 0);
}

TEST_F(SettingsTest, HistoryCommandsPromoteOnlyWhatWasOpenedOrRefused)
{
    fp.settings.contents = "[OpenFileName]\n1=/d/one.csv\n2=/d/gone.csv\n3=/d/dir\n"
                           "4=/d/bad.csv\n5=/d/R&D.csv\n6=\n";
    fp.files.files["/d/one.csv"] = "a\r\n";
    fp.files.files["/d/bad.csv"] = "a,b\r\n1\r\n";
    fp.files.files["/d/R&D.csv"] = "r,d\r\n";
    fp.files.openErrors["/d/dir"] = "Is a directory";
    start();
    // An empty entry shows as an item with an empty caption; "&" is no accelerator.
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/one.csv", "/d/gone.csv", "/d/dir",
                                                       "/d/bad.csv", "/d/R&&D.csv", ""}));
    const std::vector<std::string> before = menuHistory();

    // A file that is gone, or that cannot be read, changes nothing.
    fp.messages.expect({MsgAnswer::Abort, MsgAnswer::Abort});
    action("MenuFileOpen2")->trigger();
    action("MenuFileOpen3")->trigger();
    EXPECT_EQ(fp.messages.texts().at(0), texts::kFileMissing);
    EXPECT_EQ(fp.messages.texts().at(1),
              "   /d/dir を読み込めません。\n\r   Is a directory           ");
    EXPECT_EQ(menuHistory(), before);

    // A file refused by the line check still moves to the top.
    fp.messages.expect({MsgAnswer::Abort});
    action("MenuFileOpen4")->trigger();
    EXPECT_EQ(menuHistory().at(0), "/d/bad.csv");
    EXPECT_TRUE(w->state().documentLines.empty());

    // Item 5 opens the path with its ampersand, and moves to the top; 6 onwards stay.
    // No document: nothing to show.
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    action("MenuFileOpen5")->trigger();
    EXPECT_EQ(w->state().documentPath, "/d/R&D.csv");
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/R&&D.csv", "/d/bad.csv", "/d/one.csv",
                                                       "/d/gone.csv", "/d/dir", ""}));

    // A history command shows the list first when the grid was shown.
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    ASSERT_FALSE(child<GridView>(*w, "StringGrid1")->isHidden());
    action("MenuFileOpen3")->trigger();
    EXPECT_TRUE(child<GridView>(*w, "StringGrid1")->isHidden());
    EXPECT_EQ(w->state().documentPath, "/d/one.csv");

    // Written back at the end, "none" entries included.
    w->close();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("OpenFileName", "1"), "/d/one.csv");
    EXPECT_EQ(ini.value("OpenFileName", "6"), "");
    EXPECT_EQ(ini.value("OpenFileName", "7"), "none");
}

TEST_F(SettingsTest, OverlongHistoryEntriesFromTheSettingsFileDoNoHarm)
{
    // Cut to 255 bytes the entry would name another file: it is no entry at all, and the
    // entry that fits keeps its place.
    const std::string longPath = "/" + std::string(299, 'p');
    fp.settings.contents = "[OpenFileName]\n1=" + longPath + "\n2=/d/one.csv\n3=" + longPath + "\n";
    start();
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/one.csv"}));
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(w->state().documentLines.size(), 0u);
}

} // namespace
