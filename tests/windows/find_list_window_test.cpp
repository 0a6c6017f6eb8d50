// The find list window: every line holding the text with the count in the caption, Enter and
// a double click choosing a line in the main window, Esc closing, the save of the header and
// the lines listed, and F1.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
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
#include "platform/window_fit.h"
#include "support/cp932_text.h"
#include "support/document_fixture.h"
#include "ui/byte_line_edit.h"

namespace {

const char *kNotFound = "    検索文字はありませんでした。           ";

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
    void findList(const std::string &text, FakeDialogRunner::Script script, bool fold = false)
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
    sjis("氏名,ﾌﾘｶﾞﾅ,住所"),           // 0
    sjis("山田,ﾔﾏﾀﾞ,東京都港区"),      // 1
    sjis("佐藤,ｻﾄｳ,大阪府"),           // 2
    sjis("鈴木,ｽｽﾞｷ,東京都新宿区"),    // 3
    sjis("高橋,ﾀｶﾊｼ,\"東京都,北区\""), // 4
};

TEST_F(FindListTest, ListsEveryLineWithItsNumberAndTheCountInTheCaption)
{
    openLines(kCustomers);
    const QAction *command = action("MenuFindList");
    EXPECT_EQ(command->text().toStdString(), "検索一覧(&A)...");
    EXPECT_EQ(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    EXPECT_TRUE(menu("MenuSearch")->actions().contains(const_cast<QAction *>(command)));
    w->selectLine(4); // the list takes every line, wherever the selection stands
    findList(sjis("東京都"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Celdo (検索結果)    東京都 : 3 行");
        EXPECT_EQ(rows(d), (std::vector<std::string>{"    1  山田,ﾔﾏﾀﾞ,東京都港区",
                                                     "    3  鈴木,ｽｽﾞｷ,東京都新宿区",
                                                     "    4  高橋,ﾀｶﾊｼ,\"東京都,北区\""}));
        EXPECT_EQ(child<QPushButton>(d, "BtnSave")->text().toStdString(), "保存(&S)...");
        EXPECT_EQ(child<QPushButton>(d, "BtnClose")->text().toStdString(), "閉じる(&C)");
        QTest::keyClick(resultList(d), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    // The find dialog says what it asks for.
    EXPECT_EQ(fp.modal.shownTitles,
              (std::vector<std::string>{"Celdo (検索一覧)", "Celdo (検索結果)    東京都 : 3 行"}));
    // The text is the last find's: find again goes on from the selected line.
    EXPECT_EQ(w->state().findHistory[1], sjis("東京都"));
    EXPECT_TRUE(action("MenuReFind")->isEnabled());
    EXPECT_EQ(w->selectedLine(), 4);

    // With the width box on, ｻﾄｳ is found by サトウ.
    findList(
        sjis("サトウ"),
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
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (検索一覧)");
    EXPECT_TRUE(fp.modal.scripts.empty());

    // The same dialog asked by 検索 has its own caption again.
    fp.modal.then([](QDialog &d) {
        QTest::keyClick(child<RecentCombo>(d, "ComboBox1")->edit(), Qt::Key_Escape);
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (検索)");
}

TEST_F(FindListTest, EnterAndDoubleClickSelectTheLineAndLeaveTheWindowOpen)
{
    openLines(kCustomers);
    switchView();
    findList(sjis("東京都"), [this](QDialog &d) {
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
    lines.push_back(sjis("伊藤,ｲﾄｳ,東京都") + "\n\xFF\x80");
    openLines(lines);
    findList(sjis("東京都"), [this](QDialog &d) {
        fp.dialogs.saveAnswers.push_back(std::string("/d/tokyo.csv"));
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        // Proposed beside the document, after its name.
        EXPECT_EQ(fp.dialogs.lastSaveInitial,
                  pathFromQString(QString::fromUtf8("/d/customers_検索結果.csv")));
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
    findList(sjis("氏名"), [this](QDialog &d) {
        fp.dialogs.saveAnswers.push_back(std::string("/d/header"));
        fp.messages.expect({MsgAnswer::Yes});
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        d.reject();
    });
    EXPECT_EQ(fp.files.files["/d/header.CSV"], fileOf({lines[0]}));
}

TEST_F(FindListTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    openLines(kCustomers);
    const std::string old = "1,2\r\n";
    fp.files.files["/d/old.csv"] = old;
    findList(sjis("東京都"), [&](QDialog &d) {
        fp.dialogs.saveAnswers.push_back(std::string("/d/old.csv"));
        fp.messages.expect({MsgAnswer::No});
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        EXPECT_TRUE(fp.files.written.empty());
        // The ".CSV" appended on request names the file asked about.
        fp.files.files["/d/old.CSV"] = old;
        fp.dialogs.saveAnswers.push_back(std::string("/d/old"));
        fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        d.reject();
    });
    ASSERT_EQ(fp.messages.shown.size(), 3u);
    EXPECT_EQ(fp.messages.shown[0].text,
              "    /d/old.csv は既に存在します。\n\r    置き換えますか。           ");
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(fp.messages.shown[2].text,
              "    /d/old.CSV は既に存在します。\n\r    置き換えますか。           ");
    EXPECT_EQ(fp.files.files["/d/old.csv"], old);
    EXPECT_EQ(fp.files.files["/d/old.CSV"],
              fileOf({kCustomers[0], kCustomers[1], kCustomers[3], kCustomers[4]}));
}

TEST(FindListSaveName, TheDocumentsNameWithoutItsExtensionInItsFolder)
{
    const auto os = [](const char *utf8) { return pathFromQString(QString::fromUtf8(utf8)); };
    const struct {
        std::string document;
        std::string proposed;
    } cases[] = {
        {"/d/customers.csv", os("/d/customers_検索結果.csv")},
        {"/d/a.b.CSV", os("/d/a.b_検索結果.csv")},
        {"/d.x/noext", os("/d.x/noext_検索結果.csv")},
        {"/d/.hidden", os("/d/.hidden_検索結果.csv")},
        {"data.csv", os("data_検索結果.csv")},
        // Bytes that are no UTF-8 stay as they are.
        {"/d/\x8c\xda\x8b\x71.csv", "/d/\x8c\xda\x8b\x71" + os("_検索結果.csv")},
        {"", pathFromQString(QDir::homePath() + QString::fromUtf8("/検索結果.csv"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findListSaveName(c.document), c.proposed) << c.document;
}

// Where the window opens and goes, on a screen of 1024 x 768 and on 1366 x 768 at a scale of 2
// (683 x 384, a panel at the top), over the list and over the grid: never over the main
// window's selected line.
struct SightCase {
    const char *name;
    QSize screen;
    QRect area;
    bool grid;
};

void PrintTo(const SightCase &c, std::ostream *os)
{
    *os << c.name;
}

class FindListSightTest : public FindListTest, public ::testing::WithParamInterface<SightCase> {
protected:
    // The selected line's row on the screen, across the view shown.
    QRect selectedRowOnScreen() const
    {
        const QAbstractItemView *view = GetParam().grid
                                            ? static_cast<const QAbstractItemView *>(gridView())
                                            : static_cast<const QAbstractItemView *>(list());
        const QModelIndex i = GetParam().grid ? gridView()->currentIndex()
                                              : list()->model()->index(w->selectedLine(), 0);
        const QRect r = view->visualRect(i);
        return QRect(view->viewport()->mapToGlobal(QPoint(0, r.top())),
                     QSize(view->viewport()->width(), r.height()));
    }
    // Clear of the selected line and wholly on the free area, its frame included.
    void expectClear(const QDialog &d, const std::string &when) const
    {
        const QRect frame = d.geometry().marginsAdded(windowFrameMargins(d));
        const QRect row = selectedRowOnScreen();
        EXPECT_FALSE(row.isEmpty()) << when;
        EXPECT_FALSE(frame.intersects(row)) << when << ": window " << frame.top() << ".."
                                            << frame.bottom() << ", line " << row.top();
        EXPECT_TRUE(GetParam().area.contains(frame)) << when;
    }
};

TEST_P(FindListSightTest, TheSelectedLineStaysInSight)
{
    fp.screen.screen = GetParam().screen;
    fp.screen.area = GetParam().area;
    // Every third line holds the text.
    std::vector<std::string> lines{sjis("番号,住所")};
    for (int k = 1; k < 120; ++k)
        lines.push_back(std::to_string(k) + (k % 3 == 0 ? sjis(",東京都") : sjis(",大阪府")));
    openLines(lines);
    if (GetParam().grid)
        switchView();
    // The lowest line in sight selected: the window opens above it.
    const QAbstractItemView *view = GetParam().grid
                                        ? static_cast<const QAbstractItemView *>(gridView())
                                        : static_cast<const QAbstractItemView *>(list());
    const int lowest = view->indexAt(QPoint(1, view->viewport()->height() - 12)).row();
    ASSERT_GT(lowest, 3);
    if (GetParam().grid)
        gridView()->setCurrentGridRow(lowest + 1);
    else
        w->selectLine(lowest);
    findList(sjis("東京都"), [&](QDialog &d) {
        expectClear(d, "opened");
        // A line under the window, one far down the document, the first and the last: each
        // stays in sight, the window moving where it must.
        for (int row : {0, 20, 1, 38, 2}) {
            choose(d, row);
            ASSERT_EQ(w->selectedLine(), 3 * (row + 1));
            expectClear(d, "line " + std::to_string(w->selectedLine()) + " chosen");
        }
        d.reject();
    });
}

TEST_F(FindListTest, OpensAtTheSizeTheUserGaveItNotTheOneAShortScreenGaveIt)
{
    fp.screen.screen = QSize(683, 384);
    fp.screen.area = QRect(0, 27, 683, 357);
    std::vector<std::string> lines{sjis("番号,住所")};
    for (int k = 1; k < 60; ++k)
        lines.push_back(std::to_string(k) + sjis(",東京都"));
    openLines(lines);
    // A line in the middle of the list: the window is shortened to leave it in sight.
    const int middle = list()->indexAt(QPoint(1, list()->viewport()->height() / 2)).row();
    w->selectLine(middle);
    findList(sjis("東京都"), [](QDialog &d) {
        EXPECT_LT(d.height(), 300);
        d.reject();
    });
    // On a larger screen, with room below the line: the whole window, at its designed size.
    fp.screen.screen = QSize(1024, 768);
    fp.screen.area.reset();
    findList(sjis("東京都"), [](QDialog &d) {
        EXPECT_EQ(d.size(), QSize(620, 300));
        d.resize(500, 250); // the user makes it smaller
        d.reject();
    });
    findList(sjis("東京都"), [](QDialog &d) {
        EXPECT_EQ(d.size(), QSize(500, 250));
        d.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FindListSightTest,
    ::testing::Values(SightCase{"list_1024x768", {1024, 768}, {0, 0, 1024, 768}, false},
                      SightCase{"list_scale2", {683, 384}, {0, 27, 683, 357}, false},
                      SightCase{"grid_scale2", {683, 384}, {0, 27, 683, 357}, true}),
    [](const ::testing::TestParamInfo<SightCase> &i) { return std::string(i.param.name); });

} // namespace
