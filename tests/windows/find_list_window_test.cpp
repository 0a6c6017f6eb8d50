// The find list window: every line holding the text with the count in the caption, Enter and
// a double click choosing a line in the main window, Esc closing, the save of the header and
// the lines listed, and F1.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "navigation/find_dialog.h"
#include "navigation/find_list_window.h"
#include "navigation/recent_combo.h"
#include "platform/codec.h"
#include "support/document_fixture.h"
#include "ui/byte_line_edit.h"

namespace {

const char *kNotFound = "    検索文字はありませんでした。           ";

std::string sj(const char *utf8)
{
    std::string out;
    EXPECT_TRUE(cp932::encode(QString::fromUtf8(utf8), out)) << utf8;
    return out;
}

struct FindListTest : DocumentFixture {
    std::unique_ptr<FindDialog> find;
    std::unique_ptr<FindListWindow> results;

    void openLines(const std::vector<std::string> &lines)
    {
        start();
        open("/d/customers.csv", fileOf(lines));
    }
    // The find dialog answered with text (and the width box set as fold says), then script
    // run against the result window.
    void findList(const std::string &text, FakeModal::Script script, bool fold = false)
    {
        fp.modal.then([text, fold](QDialog &d) {
            child<RecentCombo>(d, "ComboBox1")->edit()->setBytes(text);
            child<QCheckBox>(d, "CheckFoldWidth")->setChecked(fold);
            QTest::keyClick(child<RecentCombo>(d, "ComboBox1")->edit(), Qt::Key_Return);
        });
        fp.modal.then(std::move(script));
        action("MenuFindList")->trigger();
    }
    static QListView *resultList(const QDialog &d) { return child<QListView>(d, "ListBox1"); }
    static std::vector<std::string> rows(const QDialog &d)
    {
        std::vector<std::string> out;
        const QAbstractItemModel *m = resultList(d)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->index(r, 0).data().toString().toStdString());
        return out;
    }
    static void choose(QDialog &d, int row)
    {
        QListView *l = resultList(d);
        l->setCurrentIndex(l->model()->index(row, 0));
        QTest::keyClick(l, Qt::Key_Return);
    }

protected:
    void addWindows(WindowSet &windows) override
    {
        find = std::make_unique<FindDialog>(w->state(), pf);
        results = std::make_unique<FindListWindow>(w->state(), pf);
        windows.find = find.get();
        windows.findList = results.get();
    }
};

const std::vector<std::string> kCustomers = {
    sj("氏名,ﾌﾘｶﾞﾅ,住所"),           // 0
    sj("山田,ﾔﾏﾀﾞ,東京都港区"),      // 1
    sj("佐藤,ｻﾄｳ,大阪府"),           // 2
    sj("鈴木,ｽｽﾞｷ,東京都新宿区"),    // 3
    sj("高橋,ﾀｶﾊｼ,\"東京都,北区\""), // 4
};

TEST_F(FindListTest, ListsEveryLineWithItsNumberAndTheCountInTheCaption)
{
    openLines(kCustomers);
    const QAction *command = action("MenuFindList");
    EXPECT_EQ(command->text().toStdString(), "検索一覧(&A)...");
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_TRUE(menu("MenuSearch")->actions().contains(const_cast<QAction *>(command)));
    w->selectLine(4); // the list takes every line, wherever the selection stands
    findList(sj("東京都"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Celdo (検索結果)    東京都 : 3 行");
        EXPECT_EQ(rows(d), (std::vector<std::string>{"    1  山田,ﾔﾏﾀﾞ,東京都港区",
                                                     "    3  鈴木,ｽｽﾞｷ,東京都新宿区",
                                                     "    4  高橋,ﾀｶﾊｼ,\"東京都,北区\""}));
        EXPECT_EQ(child<QPushButton>(d, "BtnSave")->text().toStdString(), "保存(&S)...");
        EXPECT_EQ(child<QPushButton>(d, "BtnClose")->text().toStdString(), "閉じる(&C)");
        QTest::keyClick(resultList(d), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(fp.modal.shownTitles.size(), 2u);
    // The text is the last find's: find again goes on from the selected line.
    EXPECT_EQ(w->state().FindHistory[1], sj("東京都"));
    EXPECT_TRUE(action("MenuReFind")->isEnabled());
    EXPECT_EQ(w->selectedLine(), 4);

    // With the width box on, ｻﾄｳ is found by サトウ.
    findList(
        sj("サトウ"),
        [](QDialog &d) {
            EXPECT_EQ(rows(d), (std::vector<std::string>{"    2  佐藤,ｻﾄｳ,大阪府"}));
            d.reject();
        },
        true);

    // No line holds it: the find's own box, and no window.
    fp.messages.expect({MsgAnswer::Ok});
    fp.modal.then([](QDialog &d) {
        child<RecentCombo>(d, "ComboBox1")->edit()->setBytes("zzz");
        QTest::keyClick(child<RecentCombo>(d, "ComboBox1")->edit(), Qt::Key_Return);
    });
    action("MenuFindList")->trigger();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{kNotFound}));
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (検索)");
    EXPECT_TRUE(fp.modal.scripts.empty());
}

TEST_F(FindListTest, EnterAndDoubleClickSelectTheLineAndLeaveTheWindowOpen)
{
    openLines(kCustomers);
    switchView();
    findList(sj("東京都"), [this](QDialog &d) {
        choose(d, 1);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(w->selectedLine(), 3);
        EXPECT_EQ(gridView()->currentGridRow(), 4); // the grid follows
        QListView *l = resultList(d);
        const QRect r = l->visualRect(l->model()->index(2, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(w->selectedLine(), 4);
        EXPECT_EQ(gridView()->currentGridRow(), 5);
        // F1 opens the window's own help section.
        QTest::keyClick(l, Qt::Key_F1);
        QTest::mouseClick(child<QPushButton>(d, "BtnClose"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(fp.help.sections, (std::vector<std::string>{"findlist"}));
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(w->selectedLine(), 4);
}

TEST_F(FindListTest, SaveWritesTheHeaderAndTheLinesListedAndLeavesTheDocument)
{
    // A line with an LF inside, one with bytes CP932 does not define: written as they are.
    std::vector<std::string> lines = kCustomers;
    lines.push_back(sj("伊藤,ｲﾄｳ,東京都") + "\n\xFF\x80");
    openLines(lines);
    findList(sj("東京都"), [this](QDialog &d) {
        fp.dialogs.saveAnswers.push_back(std::string("/d/tokyo.csv"));
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // The document's own file is refused, under its name as through another one.
        fp.dialogs.saveAnswers.push_back(std::string("/d/customers.csv"));
        fp.messages.expect({MsgAnswer::Abort});
        QTest::keyClick(child<QPushButton>(d, "BtnSave"), Qt::Key_Return);
        d.reject();
    });
    EXPECT_EQ(fp.dialogs.lastSaveTitle, "検索結果の保存");
    EXPECT_EQ(hex(fp.files.files["/d/tokyo.csv"]),
              hex(fileOf({lines[0], lines[1], lines[3], lines[4], lines[5]})));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, "    開いているファイルには保存できません。           ");
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.files.files["/d/customers.csv"], fileOf(lines));
    EXPECT_FALSE(w->isModified());

    // The header line listed is written once; a name without a dot may take ".CSV".
    findList(sj("氏名"), [this](QDialog &d) {
        fp.dialogs.saveAnswers.push_back(std::string("/d/header"));
        fp.messages.expect({MsgAnswer::Yes});
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        d.reject();
    });
    EXPECT_EQ(fp.files.files["/d/header.CSV"], fileOf({lines[0]}));
}

} // namespace
