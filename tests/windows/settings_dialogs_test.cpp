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

#include "app/main_window.h"
#include "core/ini_file.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/byte_line_edit.h"
#include "settings/settings_dialogs.h"
#include "support/fake_platform.h"

namespace {

const char *kReturn = "    一覧画面に戻りますか。           ";
const char *kWidthRange = "   項目幅の設定が範囲外です。           ";
const char *kNotFound = "   指定されたファイルが存在しません。           ";

struct SettingsTest : ::testing::Test {
    FakePlatform fp;
    Platform pf = fp.platform();
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<WindowPositionDialog> positions;
    std::unique_ptr<HistorySettingsDialog> history;
    std::unique_ptr<GridSettingsDialog> grid;
    std::unique_ptr<OptionsDialog> options;

    void start()
    {
        w = std::make_unique<MainWindow>(pf, std::string());
        positions = std::make_unique<WindowPositionDialog>(w->state(), pf);
        history = std::make_unique<HistorySettingsDialog>(w->state(), pf);
        grid = std::make_unique<GridSettingsDialog>(w->state(), pf);
        options = std::make_unique<OptionsDialog>(w->state(), pf);
        w->attachDialog(11, *positions);
        w->attachDialog(12, *history);
        w->attachDialog(13, *grid);
        w->attachDialog(14, *options);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    void openViaDialog(const std::string &path)
    {
        if (!fp.files.files.count(path))
            fp.files.files[path] = "a,b\r\n1,2\r\n";
        fp.dialogs.openAnswers.push_back(path);
        w->MenuFileOpen->trigger();
    }
    template <class D> void whenShown(std::function<void(D &)> f)
    {
        fp.modal.then([f](QDialog &d) { f(static_cast<D &>(d)); });
    }
    static void setText(ByteLineEdit *e, const char *text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }
    // The history as the File menu shows it: the visible items' captions, top first.
    std::vector<std::string> menuHistory() const
    {
        std::vector<std::string> out;
        for (int k = 1; k <= 9; ++k)
            if (w->MenuFileOpenN[k]->isVisible())
                out.push_back(w->MenuFileOpenN[k]->text().toStdString());
        return out;
    }
    void setCount(const char *count)
    {
        whenShown<HistorySettingsDialog>([count](HistorySettingsDialog &d) {
            setText(d.Edit1, count);
            QTest::keyClick(d.Edit1, Qt::Key_Return);
        });
        w->MenuFileOpenMem->trigger();
    }
};

TEST_F(SettingsTest, DialogsShareTheirFrameAndLabels)
{
    start();
    for (SettingsDialog *d : std::initializer_list<SettingsDialog *>{positions.get(), history.get(),
                                                                     grid.get(), options.get()}) {
        EXPECT_EQ(d->size(), QSize(392, 193));
        EXPECT_EQ(d->BtnCancel->text().toStdString(), "ｷｬﾝｾﾙ");
        EXPECT_EQ(d->BtnCancel->geometry(), QRect(0, 0, 100, 25));
        EXPECT_EQ(d->BtnSave->text().toStdString(), "保存(&S)");
        EXPECT_EQ(d->BtnSave->geometry(), QRect(100, 0, 100, 25));
    }
    EXPECT_EQ(positions->windowTitle().toStdString(), "Celdo (画面位置保存設定)");
    EXPECT_EQ(history->windowTitle().toStdString(), "Celdo (ﾌｧｲﾙ履歴設定)");
    EXPECT_EQ(grid->windowTitle().toStdString(), "Celdo (グリッド表示設定)");
    EXPECT_EQ(options->windowTitle().toStdString(), "Celdo (各種設定)");
    std::vector<std::pair<std::string, int>> boxes;
    for (const auto &[box, window] : positions->CheckPos)
        boxes.emplace_back(box->text().toStdString(), window);
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, int>>{
                         {"メイン", 0}, {"閲覧/編集", 1}, {"並順設定", 2}, {"項目設定", 7},
                         {"新規作成", 6}, {"並順結合", 8}, {"型式変更", 9}}));
    EXPECT_EQ(positions->CheckPos[3].first->geometry(), QRect(20, 130, 150, 25));
    EXPECT_EQ(positions->CheckPos[5].first->geometry(), QRect(220, 40, 150, 25));
    EXPECT_EQ(history->Label2->text().toStdString(), "(0-9 : 0 は履歴項目のｸﾘｱ)");
    EXPECT_EQ(history->Edit1->maxBytes(), 1);
    EXPECT_EQ(grid->Label1->text().toStdString(), "項目幅の既定値(16-256)");
    EXPECT_EQ(grid->Edit1->maxBytes(), 3);
    EXPECT_EQ(options->CheckCloseDialogDisp->text().toStdString(), "終了時の確認表示");
}

TEST_F(SettingsTest, PositionFlagsGoToTheirSlotsAndReachTheFileAtTheEnd)
{
    start();
    w->state().PosLeft[0] = 10; // a recorded placement that the flag must not touch
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        EXPECT_EQ(d.pos(), QPoint((1024 - 392) / 2, (768 - 193) / 2));
        for (const auto &cp : d.CheckPos)
            EXPECT_TRUE(cp.first->isChecked());
        d.CheckPos[0].first->setChecked(false); // メイン
        d.CheckPos[2].first->setChecked(false); // 並順設定
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
    });
    w->MenuFormPos->trigger();
    EXPECT_FALSE(w->state().PosMem[kWinMain]);
    EXPECT_FALSE(w->state().PosMem[kWinLineOrder]);
    EXPECT_TRUE(w->state().PosMem[kWinItemSet]);
    EXPECT_EQ(w->state().PosLeft[0], 10);

    // Cancel changes nothing, and the next opening shows the saved states again.
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        d.CheckPos[3].first->setChecked(false);
        QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    });
    w->MenuFormPos->trigger();
    EXPECT_TRUE(w->state().PosMem[kWinItemSet]);
    whenShown<WindowPositionDialog>([](WindowPositionDialog &d) {
        EXPECT_FALSE(d.CheckPos[0].first->isChecked());
        EXPECT_TRUE(d.CheckPos[3].first->isChecked());
        d.CheckPos[3].first->setChecked(false); // 項目設定
        QTest::keyClick(d.CheckPos[3].first, Qt::Key_Return); // Enter on a check box saves nothing
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.BtnSave, Qt::Key_Return);
    });
    w->MenuFormPos->trigger();
    EXPECT_FALSE(w->state().PosMem[kWinItemSet]);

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
        d.CheckCloseDialogDisp->setChecked(true);
        QTest::keyClick(d.CheckCloseDialogDisp, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    w->MenuOptionSet->trigger();
    EXPECT_FALSE(w->state().ConfirmDialogs);
    EXPECT_TRUE(fp.messages.shown.empty());

    whenShown<OptionsDialog>([](OptionsDialog &d) {
        QTest::keyClick(d.CheckCloseDialogDisp, Qt::Key_Space);
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
    });
    w->MenuOptionSet->trigger();
    ASSERT_TRUE(w->state().ConfirmDialogs);

    // On: the next Esc asks; いいえ keeps the dialog with its unsaved change, はい closes.
    fp.messages.expect({MsgAnswer::No, MsgAnswer::Yes});
    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        d.CheckGridDisp->setChecked(false);
        QTest::keyClick(d.BtnCancel, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.CheckGridDisp->isChecked());
        QTest::keyClick(d.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    w->MenuGridSet->trigger();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{kReturn, kReturn}));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(w->state().GridDisp);

    // And the main window asks before it ends.
    fp.messages.expect({MsgAnswer::No});
    QTest::keyClick(w->ListBox1, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fp.messages.texts().back(), "    終了しますか。           ");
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
        const std::int16_t before = w->state().GridColWidth;
        bool stayedOpen = false;
        if (c.refusal)
            fp.messages.expect({*c.refusal == MsgKind::Warning ? MsgAnswer::Abort : MsgAnswer::Ok});
        whenShown<GridSettingsDialog>([&c, &stayedOpen](GridSettingsDialog &d) {
            d.CheckGridWidthSave->setChecked(true);
            setText(d.Edit1, c.text);
            QTest::mouseClick(d.BtnSave, Qt::LeftButton);
            stayedOpen = d.isVisible();
            EXPECT_EQ(d.Edit1->text().toStdString(), c.text);
        });
        w->MenuGridSet->trigger();
        EXPECT_EQ(stayedOpen, c.refusal.has_value()) << c.text;
        if (c.refusal) {
            ASSERT_EQ(fp.messages.shown.size(), 1u) << c.text;
            EXPECT_EQ(fp.messages.shown[0].kind, *c.refusal);
            EXPECT_EQ(fp.messages.shown[0].text, c.message);
            EXPECT_EQ(w->state().GridColWidth, before);
            EXPECT_FALSE(w->state().GridWidthSave);
        } else {
            EXPECT_TRUE(fp.messages.shown.empty()) << c.text;
            EXPECT_EQ(w->state().GridColWidth, std::stoi(c.text[0] == '$' ? "32" : c.text));
            EXPECT_TRUE(w->state().GridWidthSave);
            w->state().GridWidthSave = false;
        }
    }
}

TEST_F(SettingsTest, GridDisplaySwitchedOffEmptiesTheShownGridAndOnRefillsIt)
{
    start();
    openViaDialog("/d/a.csv");
    QTest::mouseClick(w->BtnDispChg, Qt::LeftButton);
    GridModel &cells = w->StringGrid1->gridModel();
    ASSERT_EQ(cells.cell(1, 2), "1");
    w->StringGrid1->setGridColumnWidth(1, 200);

    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        EXPECT_EQ(d.Edit1->text().toStdString(), "84");
        d.CheckGridDisp->setChecked(false);
        setText(d.Edit1, "50");
        QTest::keyClick(d.Edit1, Qt::Key_Return); // Enter in the width saves
    });
    w->MenuGridSet->trigger();
    EXPECT_FALSE(w->StringGrid1->isHidden());
    EXPECT_EQ(cells.cell(0, 0), "");
    EXPECT_EQ(cells.cell(1, 2), "");
    EXPECT_EQ(w->StringGrid1->gridColumnWidth(1), 50);
    EXPECT_FALSE(w->state().GridLoaded);

    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) {
        d.CheckGridDisp->setChecked(true);
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
    });
    w->MenuGridSet->trigger();
    EXPECT_EQ(cells.cell(1, 2), "1");
    EXPECT_TRUE(w->GridHoldsFile());
    EXPECT_TRUE(w->state().GridLoaded);

    // While the list is shown, nothing is filled until the grid is shown again.
    QTest::mouseClick(w->BtnDispChg, Qt::LeftButton);
    fp.files.files["/d/a.csv"] = "x,y\r\n7,8\r\n";
    whenShown<GridSettingsDialog>([](GridSettingsDialog &d) { QTest::mouseClick(d.BtnSave, Qt::LeftButton); });
    w->MenuGridSet->trigger();
    EXPECT_FALSE(w->state().GridLoaded);
    EXPECT_EQ(cells.cell(1, 2), "1");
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
        EXPECT_EQ(d.Edit1->text().toStdString(), "9");
        setText(d.Edit1, "2");
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
    });
    w->MenuFileOpenMem->trigger();
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/a.csv", "/d/A.csv"}));
    setCount("9");
    EXPECT_EQ(w->state().HistoryMax, 9);
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/a.csv", "/d/A.csv"}));
    openViaDialog("/d/D.csv");
    EXPECT_EQ(menuHistory().size(), 3u);

    // Not a count 0 to 9: ignored without a word, and the dialog closes all the same.
    for (const char *bad : {"a", "", "-", " "}) {
        setCount(bad);
        EXPECT_EQ(w->state().HistoryMax, 9) << bad;
    }
    EXPECT_TRUE(fp.messages.shown.empty());
    setCount("0");
    EXPECT_TRUE(menuHistory().empty());
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(w->state().OpenFileNames[k], "none");

    // Esc asks when confirmations are on; cancel keeps the count.
    w->state().ConfirmDialogs = true;
    fp.messages.expect({MsgAnswer::Yes});
    whenShown<HistorySettingsDialog>([](HistorySettingsDialog &d) {
        setText(d.Edit1, "5");
        QTest::keyClick(d.Edit1, Qt::Key_Escape);
    });
    w->MenuFileOpenMem->trigger();
    whenShown<HistorySettingsDialog>([](HistorySettingsDialog &d) {
        setText(d.Edit1, "5");
        QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    });
    w->MenuFileOpenMem->trigger();
    EXPECT_EQ(w->state().HistoryMax, 0);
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
    w->MenuFileOpenN[2]->trigger();
    w->MenuFileOpenN[3]->trigger();
    EXPECT_EQ(fp.messages.texts().at(0), kNotFound);
    EXPECT_EQ(fp.messages.texts().at(1), "   /d/dir を読み込めません。\n\r   Is a directory           ");
    EXPECT_EQ(menuHistory(), before);

    // A file refused by the line check still moves to the top.
    fp.messages.expect({MsgAnswer::Abort});
    w->MenuFileOpenN[4]->trigger();
    EXPECT_EQ(menuHistory().at(0), "/d/bad.csv");
    EXPECT_TRUE(w->state().FileLines.empty());

    // Item 5 opens the path with its ampersand, and moves to the top; 6 onwards stay.
    QTest::mouseClick(w->BtnDispChg, Qt::LeftButton); // no document: nothing to show
    w->MenuFileOpenN[5]->trigger();
    EXPECT_EQ(w->state().FileName, "/d/R&D.csv");
    EXPECT_EQ(menuHistory(), (std::vector<std::string>{"/d/R&&D.csv", "/d/bad.csv", "/d/one.csv",
                                                       "/d/gone.csv", "/d/dir", ""}));

    // A history command shows the list first when the grid was shown.
    QTest::mouseClick(w->BtnDispChg, Qt::LeftButton);
    ASSERT_FALSE(w->StringGrid1->isHidden());
    w->MenuFileOpenN[3]->trigger();
    EXPECT_TRUE(w->StringGrid1->isHidden());
    EXPECT_EQ(w->state().FileName, "/d/one.csv");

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
    EXPECT_EQ(w->state().FileLines.size(), 0u);
}

} // namespace
