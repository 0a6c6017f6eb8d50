// The grid's cells as the user reaches them: one cell edited in place (F2, 項目を編集), and
// the columns fitted to their texts (ｸﾞﾘｯﾄﾞ幅を合わせる, a double click on a divider).
#include <functional>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "core/line_check.h"
#include "core/record_fields.h"
#include "grid/grid_cell_editor.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "support/document_fixture.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"

namespace {

struct GridCellsTest : DocumentFixture {
    // The document of these lines, shown in the grid.
    void openInGrid(const std::vector<std::string> &lines)
    {
        open("/d/a.csv", fileOf(lines));
        switchView();
        ASSERT_TRUE(w->gridVisible());
    }
    GridCellEditor *editor() const { return child<GridCellEditor>(*w, "GridCellEdit"); }
    bool editing() const { return gridView()->cellEditorOpen(); }
    // F2 on cell (item, line) of the grid.
    void startEdit(int line, int item)
    {
        gridView()->setCurrentIndex(gridView()->model()->index(line, item - 1));
        QTest::keyClick(gridView(), Qt::Key_F2);
    }
    // Replaces the field's text by typing, one key press a character as a keyboard or an
    // input method sends it.
    void retype(const QString &text)
    {
        GridCellEditor *e = editor();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &press);
        }
    }
    void press(int key) { QTest::keyClick(editor(), Qt::Key(key)); }
    std::string line(int i) const
    {
        return std::string(st().documentLines[static_cast<std::size_t>(i)]);
    }
};

TEST_F(GridCellsTest, EnterWritesOnlyTheItemsBytes)
{
    struct Case {
        const char *name;
        std::string lineBefore;
        int line;
        int item;
        QString typed;
        std::vector<MsgAnswer> answers;
        std::string lineAfter;
    };
    const std::string header = "h1,h2,h3";
    const Case cases[] = {
        {"a middle item", "a,b,c", 1, 2, "xyz", {}, "a,xyz,c"},
        {"quotes around it",
         "\"q,1\",\"b\",\"c\"\"d\"",
         1,
         2,
         "\"B\"",
         {},
         "\"q,1\",\"B\",\"c\"\"d\""},
        {"bytes that are no character elsewhere",
         "\x80x,b,\xfd\xa0",
         1,
         2,
         "NEW",
         {},
         "\x80x,NEW,\xfd\xa0"},
        {"the last item", "a,b,c", 1, 3, "zz", {}, "a,b,zz"},
        {"the header line", header, 0, 1, "名前", {}, "\x96\xbc\x91\x4f,h2,h3"},
        {"an emptied item", "a,b,c", 1, 1, "", {}, ",b,c"},
        {"a comma, enclosed when asked", "a,b,c", 1, 2, "x,y", {MsgAnswer::Yes}, "a,\"x,y\",c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        std::vector<std::string> lines{header, c.lineBefore, "1,2,3"};
        if (c.line == 0)
            lines[1] = "a,b,c";
        openInGrid(lines);
        const std::string before = line(c.line);
        startEdit(c.line, c.item);
        ASSERT_TRUE(editing());
        retype(c.typed);
        fp.messages.answers.insert(fp.messages.answers.end(), c.answers.begin(), c.answers.end());
        press(Qt::Key_Return);
        EXPECT_FALSE(editing());
        EXPECT_EQ(hex(line(c.line)), hex(c.lineAfter));
        // Every other line as it was, the document changed, and one step to take back.
        EXPECT_EQ(line(2), "1,2,3");
        EXPECT_TRUE(w->isModified());
        EXPECT_TRUE(action("MenuUndo")->isEnabled());
        // Both views show the new line at once: its cell (and for the header, the fixed
        // row's), and its row of the list.
        const std::string item = lineItems(c.lineAfter)[static_cast<std::size_t>(c.item - 1)];
        EXPECT_EQ(hex(gridView()->gridModel().cell(c.line + 1, c.item)), hex(item));
        if (c.line == 0) {
            EXPECT_EQ(hex(gridView()->gridModel().cell(0, c.item)), hex(item));
        }
        EXPECT_EQ(list()->model()->index(c.line, 0).data().toString(), cp932::decode(c.lineAfter));
        action("MenuUndo")->trigger();
        EXPECT_EQ(hex(line(c.line)), hex(before));
        EXPECT_FALSE(w->isModified());
    }
}

TEST_F(GridCellsTest, ARefusedItemKeepsTheFieldOpenAndTheLineAsItWas)
{
    std::string longLine = "a,";
    longLine += std::string(120, 'b') + "," + std::string(120, 'c'); // 244 bytes
    openInGrid({"h1,h2,h3", "a,b,c", longLine});
    struct Case {
        const char *name;
        int line;
        int item;
        QString typed;
        std::vector<MsgAnswer> answers;
        std::string message;
    };
    const Case cases[] = {
        {"a stray quote",
         1,
         2,
         "x\"y",
         {MsgAnswer::Abort},
         "   2 項目の二重引用符（\"）の数が奇数です。\n\r   "
         "このままでは項目が区切れないため，保存で"
         "きません。           "},
        {"a comma, not to be enclosed",
         1,
         3,
         "x,y",
         {MsgAnswer::No},
         "    3 項目にカンマ（,）があります。\n\r    項目を二重引用符（\"）で囲んで保存しますか。  "
         "         "},
        {"a line over 255 bytes", 2, 1, "123456789012345", {MsgAnswer::Abort}, kLineTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = line(c.line);
        startEdit(c.line, c.item);
        retype(c.typed);
        fp.messages.answers.insert(fp.messages.answers.end(), c.answers.begin(), c.answers.end());
        press(Qt::Key_Return);
        ASSERT_FALSE(fp.messages.shown.empty());
        EXPECT_EQ(fp.messages.shown.back().text, c.message);
        fp.messages.shown.clear();
        EXPECT_TRUE(editing());
        EXPECT_EQ(editor()->text(), c.typed);
        EXPECT_EQ(line(c.line), before);
        // Esc leaves the cell as it was.
        press(Qt::Key_Escape);
        EXPECT_FALSE(editing());
        EXPECT_EQ(line(c.line), before);
        EXPECT_FALSE(w->isModified());
        EXPECT_FALSE(action("MenuUndo")->isEnabled());
    }
    // The window is still there after Esc: it closed the field, not the program.
    EXPECT_TRUE(w->isVisible());
}

// Every way out of the field but Esc writes what was typed, as Enter does, with Enter's
// questions: Tab and Shift+Tab (on to the next cell of the row), a click on another cell, on a
// button, a header or the menu bar, the focus given to another control, the other view, and
// the close of the window, whose question about unsaved changes sees the new line.
TEST_F(GridCellsTest, LeavingTheFieldWritesItAsEnterDoes)
{
    const auto clickCell = [](GridCellsTest &t, int line, int item) {
        GridView *g = t.gridView();
        const QRect r = g->visualRect(g->model()->index(line, item - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    };
    struct Case {
        const char *name;
        std::function<void(GridCellsTest &)> leave;
        int itemAfter; // the grid's current item after the leave; 0: the grid is not shown
        const char *focused = "StringGrid1"; // the control that has the focus after it
        QString typed = QStringLiteral("new");
        std::vector<MsgAnswer> answers = {};
        std::string lineAfter = "a,new,c";
    };
    const Case cases[] = {
        {"Tab", [](GridCellsTest &t) { t.press(Qt::Key_Tab); }, 3},
        {"Shift+Tab",
         [](GridCellsTest &t) { QTest::keyClick(t.editor(), Qt::Key_Backtab, Qt::ShiftModifier); },
         1},
        {"a click on another cell", [&](GridCellsTest &t) { clickCell(t, 2, 1); }, 1},
        // As after a message box, before the window manager has made the window active again:
        // the click moves no focus that Qt tells the field of.
        {"a click on another cell of the inactive window",
         [&](GridCellsTest &t) {
             QApplication::setActiveWindow(nullptr);
             clickCell(t, 2, 1);
             QApplication::setActiveWindow(t.w.get());
         },
         1},
        {"a click on another cell, the comma enclosed when asked",
         [&](GridCellsTest &t) { clickCell(t, 2, 3); },
         3,
         "StringGrid1",
         QStringLiteral("x,y"),
         {MsgAnswer::Yes},
         "a,\"x,y\",c"},
        {"a click on a button",
         [](GridCellsTest &t) { QTest::mouseClick(t.button("BtnView"), Qt::LeftButton); }, 2,
         "BtnView"},
        {"a click on a header",
         [](GridCellsTest &t) {
             QHeaderView *h = t.gridView()->horizontalHeader();
             QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                               QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
         },
         1},
        {"a click on the menu bar",
         [](GridCellsTest &t) {
             QMenuBar *bar = t.w->menuBar();
             QMenu *m = t.menu("MenuDisp");
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->actionGeometry(m->menuAction()).center());
             m->close();
         },
         2},
        {"the focus given to another control",
         [](GridCellsTest &t) { t.button("BtnEdit")->setFocus(Qt::OtherFocusReason); }, 2,
         "BtnEdit"},
        {"the other view", [](GridCellsTest &t) { t.action("MenuDispChg")->trigger(); }, 0,
         "ListBox1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        fp.messages.clear();
        openInGrid({"h1,h2,h3", "a,b,c", "1,2,3"});
        startEdit(1, 2);
        ASSERT_TRUE(editing());
        retype(c.typed);
        fp.messages.answers.insert(fp.messages.answers.end(), c.answers.begin(), c.answers.end());
        c.leave(*this);
        EXPECT_FALSE(editing());
        EXPECT_EQ(line(1), c.lineAfter);
        EXPECT_TRUE(w->isModified());
        EXPECT_TRUE(action("MenuUndo")->isEnabled());
        EXPECT_EQ(fp.messages.shown.size(), c.answers.size());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focused));
        if (c.itemAfter > 0) {
            EXPECT_EQ(gridView()->currentIndex().column() + 1, c.itemAfter);
        } else {
            EXPECT_FALSE(w->gridVisible());
        }
    }

    // Closing the window with the field open: the question about unsaved changes comes, and
    // ｷｬﾝｾﾙ keeps the window with the line written.
    w.reset();
    fp.messages.clear();
    openInGrid({"h1,h2,h3", "a,b,c", "1,2,3"});
    startEdit(1, 1);
    retype("A");
    fp.messages.expect({MsgAnswer::Cancel});
    w->close();
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{"    変更を保存しますか。           "});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(editing());
    EXPECT_EQ(line(1), "A,b,c");
}

// A leave the line would not take keeps the field open on its cell with what was typed, after
// the warning Enter gives: the click that tried to leave moves no cursor and presses no
// button, the view stays and the window does not close. Esc then gives the edit up.
TEST_F(GridCellsTest, ARefusedLeaveKeepsTheFieldOpenAndSaysWhy)
{
    openInGrid({"h1,h2,h3", "a,b,c", "1,2,3"});
    const std::string quote = "   2 項目の二重引用符（\"）の数が奇数です。\n\r   "
                              "このままでは項目が区切れないため，保存で"
                              "きません。           ";
    const struct {
        const char *name;
        std::function<void()> leave;
    } leaves[] = {
        {"Tab", [this] { press(Qt::Key_Tab); }},
        {"a click on another cell",
         [this] {
             const QRect r = gridView()->visualRect(gridView()->model()->index(2, 0));
             QTest::mouseClick(gridView()->viewport(), Qt::LeftButton, {}, r.center());
         }},
        {"a click on a button",
         [this] { QTest::mouseClick(button("BtnDispChg"), Qt::LeftButton); }},
        {"a click on a button of the inactive window",
         [this] {
             QApplication::setActiveWindow(nullptr);
             QTest::mouseClick(button("BtnDispChg"), Qt::LeftButton);
             QApplication::setActiveWindow(w.get());
         }},
        {"a click on the menu bar",
         [this] {
             QMenuBar *bar = w->menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->actionGeometry(menu("MenuDisp")->menuAction()).center());
         }},
        {"the other view", [this] { action("MenuDispChg")->trigger(); }},
        {"the close", [this] { w->close(); }},
    };
    startEdit(1, 2);
    retype("x\"y");
    for (const auto &l : leaves) {
        SCOPED_TRACE(l.name);
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::Abort});
        l.leave();
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{quote});
        EXPECT_FALSE(menu("MenuDisp")->isVisible());
        ASSERT_TRUE(editing());
        EXPECT_EQ(editor()->text(), QString::fromUtf8("x\"y"));
        EXPECT_EQ(QApplication::focusWidget(), editor());
        EXPECT_EQ(gridView()->currentIndex(), gridView()->model()->index(1, 1));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->gridVisible());
        EXPECT_EQ(line(1), "a,b,c");
        EXPECT_FALSE(w->isModified());
    }
    fp.messages.clear();
    press(Qt::Key_Escape);
    EXPECT_FALSE(editing());
    EXPECT_EQ(line(1), "a,b,c");
    EXPECT_FALSE(w->isModified());
}

// What only comes over the window keeps the field open with its text: a box, another window
// made active, the window minimised.
TEST_F(GridCellsTest, AWindowOverTheGridOrItsMinimisingKeepsTheField)
{
    openInGrid({"h1,h2", "a,b"});
    startEdit(1, 1);
    retype("typed");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(editing());
    w->showNormal();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    ASSERT_TRUE(editing());
    EXPECT_EQ(editor()->text(), QStringLiteral("typed"));
    EXPECT_EQ(line(1), "a,b");
    press(Qt::Key_Return);
    EXPECT_EQ(line(1), "typed,b");
}

// The window taken apart with a field open (the end of the program without a close): the
// grid closes the field after the window's own members are gone, and nothing of the window
// may be called then (the sanitizer build reports such a call); the file stays as it was.
TEST_F(GridCellsTest, TheWindowTakenApartWithTheFieldOpenCallsNothingOfItsOwn)
{
    openInGrid({"h1,h2", "a,b"});
    startEdit(1, 1);
    retype("typed");
    ASSERT_TRUE(editing());
    w.reset();
    EXPECT_EQ(fp.files.files["/d/a.csv"], fileOf({"h1,h2", "a,b"}));
}

TEST_F(GridCellsTest, TheFieldCountsBytesAndTheGridStaysReadOnly)
{
    openInGrid({"h1,h2", "ab,cd", "1,2"});
    const QString caption = w->windowTitle();
    // Keys other than F2 edit nothing: a letter, Delete, Backspace.
    gridView()->setCurrentIndex(gridView()->model()->index(1, 0));
    for (int key :
         {int(Qt::Key_X), int(Qt::Key_Delete), int(Qt::Key_Backspace), int(Qt::Key_Space)})
        QTest::keyClick(gridView(), Qt::Key(key));
    EXPECT_FALSE(editing());
    EXPECT_EQ(line(1), "ab,cd");

    startEdit(1, 1);
    ASSERT_TRUE(editing());
    EXPECT_EQ(editor()->bytes(), "ab");
    retype("あいう");
    // 6 bytes in the item, 9 in the line ("あいう,cd").
    EXPECT_TRUE(w->windowTitle().endsWith(QString::fromUtf8("項目 6/128 ﾊﾞｲﾄ, 行 9/255 ﾊﾞｲﾄ")))
        << w->windowTitle().toStdString();
    EXPECT_EQ(editor()->toolTip(), QString::fromUtf8("項目 6/128 ﾊﾞｲﾄ, 行 9/255 ﾊﾞｲﾄ"));
    // The arrows move in the field, not in the grid behind it.
    press(Qt::Key_Down);
    press(Qt::Key_PageDown);
    EXPECT_EQ(gridView()->currentIndex().row(), 1);
    // Characters CP932 lacks and control characters do not come in.
    QKeyEvent emoji(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(editor(), &emoji);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x01)));
    QApplication::sendEvent(editor(), &tab);
    EXPECT_EQ(editor()->text(), QString::fromUtf8("あいう"));
    // The shortcuts of the window wait until the edit is over: Ctrl+R switches no view.
    QTest::keyClick(editor(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w->gridVisible());
    EXPECT_TRUE(editing());
    press(Qt::Key_Escape);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(line(1), "ab,cd");
    // Enter with the text unchanged is no change.
    startEdit(1, 2);
    press(Qt::Key_Return);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
}

TEST_F(GridCellsTest, TheMenuCommandEditsFromTheListTooAndNamesAMissingItem)
{
    fp.messages.expect({MsgAnswer::Yes}); // the short line is taken as it is
    open("/d/a.csv", fileOf({"h1,h2,h3", "a,b,c", "short"}));
    w->selectLine(1);
    list()->setFocus(); // the grid takes the focus from the list as it is shown
    action("MenuEditCell")->trigger();
    ASSERT_TRUE(w->gridVisible());
    ASSERT_TRUE(editing());
    EXPECT_EQ(gridView()->editedCell().row(), 1);
    retype("A");
    press(Qt::Key_Enter);
    EXPECT_EQ(line(1), "A,b,c");
    EXPECT_EQ(gridView()->currentIndex().row(), 1);
    // A short line has no cell where the header has one.
    fp.messages.shown.clear();
    fp.messages.expect({MsgAnswer::Ok});
    startEdit(2, 3);
    EXPECT_FALSE(editing());
    EXPECT_EQ(fp.messages.texts(),
              std::vector<std::string>{"    2 行目に 3 項目はありません。           "});
}

TEST_F(GridCellsTest, FitMakesEachColumnAsWideAsItsWidestTextInView)
{
    openInGrid(
        {"no,name,address", "1,x,Tokyo Chiyoda 1-1", "2,y,Osaka", "3,zzzzzzzzzzzzzzzzzzzz,a"});
    GridView *g = gridView();
    const QFontMetrics fm(g->font());
    action("MenuGridFit")->trigger();
    // Each column holds its widest text whole, and is not much wider than that.
    const struct {
        int col;
        QString widest;
    } columns[] = {{2, "zzzzzzzzzzzzzzzzzzzz"}, {3, "Tokyo Chiyoda 1-1"}};
    for (const auto &c : columns) {
        const int text = fm.horizontalAdvance(c.widest);
        EXPECT_GE(g->gridColumnWidth(c.col), text) << c.col;
        EXPECT_LE(g->gridColumnWidth(c.col), text + 16) << c.col;
    }
    // A column of short texts becomes as wide as its header needs, less than the default.
    EXPECT_GE(g->gridColumnWidth(1), g->horizontalHeader()->sectionSizeHint(0));
    EXPECT_LT(g->gridColumnWidth(1), 84);
    const std::vector<int> fitted = g->columnWidths();

    // Held over a refill of the grid (an undo of a change refills it).
    startEdit(1, 1);
    retype("9");
    press(Qt::Key_Return);
    action("MenuUndo")->trigger();
    EXPECT_EQ(g->columnWidths(), fitted);

    // Never wider than the screen.
    fp.screen.screen = QSize(100, 600);
    action("MenuGridFit")->trigger();
    EXPECT_EQ(g->gridColumnWidth(2), 100);

    // A double click on the divider behind a column fits that column alone.
    fp.screen.screen = QSize(1024, 768);
    g->setAllColumnWidths(84);
    QHeaderView *h = g->horizontalHeader();
    const int edge = h->sectionViewportPosition(2) + h->sectionSize(2) - 1;
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(edge, h->height() / 2));
    EXPECT_EQ(g->gridColumnWidth(3), fitted[3]);
    EXPECT_EQ(g->gridColumnWidth(2), 84);
}

TEST_F(GridCellsTest, TheWidthSwitchTakesOverFromFittedWidths)
{
    // Remembered widths for the file: the switch goes between them and the default.
    fp.settings.contents = "[ResumeFileName]\r\n1=/d/a.csv\r\n[ResumeColumNum]\r\n1=84,50,60\r\n";
    start();
    openInGrid({"a,b", "long long long long text,x"});
    GridView *g = gridView();
    EXPECT_EQ(g->gridColumnWidth(1), 50);
    action("MenuGridFit")->trigger();
    EXPECT_GT(g->gridColumnWidth(1), 84);
    action("MenuGridWidthChg")->trigger();
    EXPECT_EQ(g->columnWidths(), (std::vector<int>{84, 84, 84}));
    startEdit(1, 2);
    retype("y");
    press(Qt::Key_Return);
    // The refill after a change sets the widths as it always does: the remembered ones.
    action("MenuUndo")->trigger();
    EXPECT_EQ(g->columnWidths(), (std::vector<int>{84, 50, 60}));
}

// ｸﾞﾘｯﾄﾞ幅を戻す gives the columns back the widths they had before the fit, once, while the
// fit holds: remembered widths the grid showed and a column dragged by hand come back alike.
// It touches the grid only: the remembered widths stay as the settings file holds them.
TEST_F(GridCellsTest, GoingBackGivesTheWidthsBeforeTheFit)
{
    const std::string settings =
        "[ResumeFileName]\r\n1=/d/a.csv\r\n[ResumeColumNum]\r\n1=84,50,60\r\n";
    fp.settings.contents = settings;
    start();
    QAction *back = action("MenuGridWidthBack");
    EXPECT_EQ(back->text().toStdString(), "ｸﾞﾘｯﾄﾞ幅を戻す(&B)");
    EXPECT_TRUE(back->shortcut().isEmpty());
    EXPECT_FALSE(back->isEnabled());
    openInGrid({"a,b", "long long long long text,x"});
    GridView *g = gridView();
    g->setGridColumnWidth(2, 70); // dragged by hand
    const std::vector<int> before{84, 50, 70};
    ASSERT_EQ(g->columnWidths(), before);
    EXPECT_FALSE(back->isEnabled());

    // A second fit over the first one's widths keeps the way back to before the first.
    action("MenuGridFit")->trigger();
    action("MenuGridFit")->trigger();
    const std::vector<int> fitted = g->columnWidths();
    ASSERT_NE(fitted, before);
    EXPECT_TRUE(back->isEnabled());
    // Over a refill of the grid the fit and the way back hold.
    startEdit(1, 2);
    retype("y");
    press(Qt::Key_Return);
    action("MenuUndo")->trigger();
    EXPECT_EQ(g->columnWidths(), fitted);
    back->trigger();
    EXPECT_EQ(g->columnWidths(), before);
    EXPECT_FALSE(back->isEnabled());
    // The fit is over: a refill sizes the columns as without it, by the remembered widths.
    action("MenuRedo")->trigger();
    EXPECT_EQ(g->columnWidths(), (std::vector<int>{84, 50, 60}));
    EXPECT_EQ(fp.settings.contents, settings);

    // Whatever ends the fit ends the way back: the width switch, remembering the widths, and
    // another document.
    const struct {
        const char *name;
        std::function<void()> end;
    } ends[] = {
        {"the width switch", [this] { action("MenuGridWidthChg")->trigger(); }},
        {"remembering the widths",
         [this] {
             fp.messages.expect({MsgAnswer::Yes});
             action("MenuGridWodthMem")->trigger();
         }},
        {"another document",
         [this] {
             fp.messages.expect({MsgAnswer::No}); // the changes given up
             open("/d/b.csv", fileOf({"a,b", "1,2"}));
             switchView();
         }},
    };
    for (const auto &e : ends) {
        SCOPED_TRACE(e.name);
        action("MenuGridFit")->trigger();
        ASSERT_TRUE(back->isEnabled());
        e.end();
        EXPECT_FALSE(back->isEnabled());
        const std::vector<int> now = g->columnWidths();
        back->trigger();
        EXPECT_EQ(g->columnWidths(), now);
    }
}

} // namespace
