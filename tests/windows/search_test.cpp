// Find previous, the width check box of the find dialog, the found line shown in the middle
// of the list with its text marked, find in the grid, and the find list window: driven
// through the main window's menus and keys and the windows' own controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "navigation/find_dialog.h"
#include "navigation/find_list_window.h"
#include "navigation/jump_dialog.h"
#include "navigation/recent_combo.h"
#include "support/cp932_text.h"
#include "support/document_fixture.h"
#include "ui/byte_line_edit.h"
#include "ui/found_text.h"

namespace {

const char *kNotFound = "    検索文字はありませんでした。           ";

struct SearchTest : DocumentFixture {
    std::unique_ptr<JumpDialog> jump;
    std::unique_ptr<FindDialog> find;
    std::unique_ptr<FindListWindow> findList;

    void open(const std::vector<std::string> &lines)
    {
        start();
        DocumentFixture::open("/d/a.csv", fileOf(lines));
    }
    // The lines "no", "1 x", "2 x" .. count - 1.
    void openNumbered(int count)
    {
        std::vector<std::string> lines{"no"};
        for (int i = 1; i < count; ++i)
            lines.push_back(std::to_string(i) + " x");
        open(lines);
    }
    static RecentCombo *combo(const QDialog &d) { return child<RecentCombo>(d, "ComboBox1"); }
    static QCheckBox *foldBox(const QDialog &d) { return child<QCheckBox>(d, "CheckFoldWidth"); }
    static void type(QDialog &d, const char *utf8)
    {
        combo(d)->edit()->clear();
        for (const QChar ch : QString::fromUtf8(utf8)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(combo(d)->edit(), &press);
        }
    }
    static void enter(QDialog &d) { QTest::keyClick(combo(d)->edit(), Qt::Key_Return); }
    // A find (or a find list, with its command) with this text, the check box left as it is.
    void findWith(const char *text, const char *command = "MenuFind")
    {
        fp.modal.then([text](QDialog &d) {
            type(d, text);
            enter(d);
        });
        action(command)->trigger();
    }
    void key(int k, Qt::KeyboardModifiers mods)
    {
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), static_cast<Qt::Key>(k), mods);
    }
    QVariant listFound(int row) const
    {
        return list()->model()->index(row, 0).data(LineListModel::FoundTextRole);
    }
    // The found mark of grid cell (row, col), grid numbering.
    QVariant gridFound(int row, int col) const
    {
        return gridView()->model()->index(row - 1, col - 1).data(GridModel::FoundTextRole);
    }
    // How far from the list's middle the row's middle lies, in rows.
    double rowsFromMiddle(int row) const
    {
        const QRect r = list()->visualRect(list()->model()->index(row, 0));
        return std::abs(r.center().y() - list()->viewport()->height() / 2.0) / r.height();
    }

protected:
    void addWindows(WindowSet &windows) override
    {
        jump = std::make_unique<JumpDialog>(w->state(), pf);
        find = std::make_unique<FindDialog>(w->state(), pf);
        findList = std::make_unique<FindListWindow>(w->state(), pf);
        windows.jump = jump.get();
        windows.find = find.get();
        windows.findList = findList.get();
    }
};

TEST_F(SearchTest, FindPreviousSearchesUpFromTheLineAboveWithoutWrapping)
{
    open({"no,name", "1,abc", "2,xyz", "3,abc", "4,end"});
    const QList<QAction *> commands = menu("MenuSearch")->actions();
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands[1]->objectName().toStdString(), "MenuReFind");
    EXPECT_EQ(commands[2]->objectName().toStdString(), "MenuFindPrev");
    EXPECT_EQ(commands[2]->text().toStdString(), "前検索(&P)");
    EXPECT_EQ(commands[2]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    // Enabled with find again: not before the first find.
    EXPECT_FALSE(action("MenuFindPrev")->isEnabled());

    w->selectLine(3);
    findWith("abc");
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_TRUE(action("MenuFindPrev")->isEnabled());
    // Not the selected line itself: the line above it first.
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->selectedLine(), 1);
    EXPECT_EQ(w->state().findHistory[2], "abc");
    fp.messages.expect({MsgAnswer::Ok});
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, kNotFound);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(w->selectedLine(), 1); // no wrap to the last line
    EXPECT_EQ(w->state().findHistory[3], "abc");
    // Find again still goes down.
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(w->selectedLine(), 3);
}

TEST_F(SearchTest, CheckBoxFindsHalfWidthAndFullWidthAsOneAndIsRemembered)
{
    open({sjis("氏名,ﾌﾘｶﾞﾅ"), sjis("山田,ﾔﾏﾀﾞ"), sjis("佐藤,サトウ"), sjis("Ａ１,x"),
          sjis("ﾊﾞｽ,y")});
    w->selectLine(0);
    // Off at first: バ does not find ﾊﾞ.
    fp.modal.then([](QDialog &d) {
        EXPECT_FALSE(foldBox(d)->isChecked());
        EXPECT_EQ(foldBox(d)->text().toStdString(), "全角と半角を区別しない(&W)");
        type(d, "ヤマダ");
        enter(d);
    });
    fp.messages.expect({MsgAnswer::Ok});
    action("MenuFind")->trigger();
    EXPECT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_FALSE(w->state().findFoldsWidth);

    // Turned on with Space, then Enter on the box is OK.
    fp.modal.then([](QDialog &d) {
        type(d, "ヤマダ");
        foldBox(d)->setFocus();
        QTest::keyClick(foldBox(d), Qt::Key_Space);
        QTest::keyClick(foldBox(d), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(w->selectedLine(), 1);
    EXPECT_TRUE(w->state().findFoldsWidth);
    // Find again and find previous fold as well.
    w->selectLine(0);
    findWith("ﾀﾞ");
    EXPECT_EQ(w->selectedLine(), 1);
    w->selectLine(0);
    findWith("A1");
    EXPECT_EQ(w->selectedLine(), 3);
    fp.modal.then([](QDialog &d) {
        type(d, "バ");
        enter(d);
    });
    action("MenuFind")->trigger();
    EXPECT_EQ(w->selectedLine(), 4);
    // No line above holds バ or ﾊﾞ.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{kNotFound}));

    // The next opening shows it on; ｷｬﾝｾﾙ leaves it as it was, whatever the box showed.
    fp.modal.then([](QDialog &d) {
        EXPECT_TRUE(foldBox(d)->isChecked());
        foldBox(d)->setChecked(false);
        QTest::mouseClick(child<QPushButton>(d, "BtnCancel"), Qt::LeftButton);
    });
    action("MenuFind")->trigger();
    EXPECT_TRUE(w->state().findFoldsWidth);

    // Kept in the settings file at exit, and read at the next start.
    w.reset();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("FindSet", "FoldWidth"), std::optional<std::string>("1"));
    start();
    EXPECT_TRUE(w->state().findFoldsWidth);
}

TEST_F(SearchTest, TheFoundLineComesToTheMiddleOfTheListOnlyFromOutOfSight)
{
    openNumbered(400);
    QScrollBar *bar = list()->verticalScrollBar();
    fp.modal.then([](QDialog &d) {
        type(d, "300");
        enter(d);
    });
    action("MenuJump")->trigger();
    EXPECT_EQ(w->selectedLine(), 300);
    EXPECT_LT(rowsFromMiddle(300), 1.0);
    // A line in sight is selected where it stands.
    const int top = bar->value();
    findWith("303 x");
    EXPECT_EQ(w->selectedLine(), 303);
    EXPECT_EQ(bar->value(), top);
    // Found below the list's bottom edge: to the middle, not to the edge.
    findWith("350 x");
    EXPECT_LT(rowsFromMiddle(350), 1.0);
    // Find previous likewise, from the bottom of the document.
    w->selectLine(399);
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->selectedLine(), 350);
    EXPECT_LT(rowsFromMiddle(350), 1.0);
    // The grid likewise.
    switchView();
    GridView *grid = gridView();
    const auto gridRowsFromMiddle = [grid](int line) {
        const QRect r = grid->visualRect(grid->model()->index(line, 0));
        return std::abs(r.center().y() - grid->viewport()->height() / 2.0) / r.height();
    };
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->selectedLine(), 0);
    findWith("120 x");
    EXPECT_EQ(grid->currentGridRow(), 121);
    EXPECT_LT(gridRowsFromMiddle(120), 1.0);
}

TEST_F(SearchTest, TheFoundTextIsMarkedInItsRowAndCellUntilTheCursorMoves)
{
    open({"no,name,note", "1,xabc,q", sjis("2,東京都,x"), "3,abc,y"});
    w->selectLine(0);
    findWith("abc");
    EXPECT_EQ(listFound(1), QVariant::fromValue(FoundRange{3, 3}));
    EXPECT_FALSE(listFound(3).isValid());
    // Double-byte characters count as one character each in the row.
    findWith("都");
    EXPECT_FALSE(listFound(1).isValid());
    EXPECT_EQ(listFound(2), QVariant::fromValue(FoundRange{4, 1}));

    // In the grid: the cell that holds the text, which becomes the grid's current cell.
    switchView();
    ASSERT_TRUE(w->gridHoldsFile());
    findWith("abc");
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_EQ(gridFound(4, 2), QVariant::fromValue(FoundRange{0, 3}));
    EXPECT_EQ(gridView()->currentIndex(), gridView()->model()->index(3, 1));
    // A text over two items is marked in the cell where it begins, up to that cell's end.
    w->selectLine(0);
    findWith("name,n");
    EXPECT_EQ(gridFound(1, 2), QVariant::fromValue(FoundRange{0, 4}));
    // Moving the cursor to another row takes the mark away.
    QTest::keyClick(gridView(), Qt::Key_Down);
    EXPECT_FALSE(gridFound(1, 2).isValid());
    EXPECT_FALSE(listFound(0).isValid());

    // A jump marks nothing.
    switchView();
    findWith("abc");
    EXPECT_TRUE(listFound(1).isValid() || listFound(3).isValid());
    fp.modal.then([](QDialog &d) {
        combo(d)->edit()->setBytes("2");
        enter(d);
    });
    action("MenuJump")->trigger();
    EXPECT_FALSE(listFound(1).isValid());
    EXPECT_FALSE(listFound(3).isValid());
}

TEST_F(SearchTest, InTheGridOnlyTheCurrentHitIsSelectedAndFindStartsAtTheCursor)
{
    open({"no,k", sjis("1,ア"), "2,b", "3,c", "4,d", sjis("5,ア"), sjis("6,ア")});
    switchView();
    GridView *grid = gridView();
    // The cursor moved down to line 4 by the keys: that is the current line.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentGridRow(), 5);
    EXPECT_EQ(w->selectedLine(), 4);
    findWith("ア");
    EXPECT_EQ(w->selectedLine(), 5);
    EXPECT_EQ(grid->currentGridRow(), 6);
    // Ctrl held for Ctrl+L does not add the next hit to the cells selected.
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(grid->currentGridRow(), 7);
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid->currentGridRow(), 2);
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0], grid->currentIndex());
    // Back in the list, the line the grid stood on is selected.
    switchView();
    EXPECT_EQ(w->selectedLine(), 1);
}

} // namespace
