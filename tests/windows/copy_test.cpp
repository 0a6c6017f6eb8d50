// Copies for other programs from the main window: the grid's cells as tab-separated text and
// whole lines from the grid and the list, through the keys; the list's lines selected
// together while every command keeps working on the focused line.
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/grid_cell_editor.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "support/document_fixture.h"
#include "support/file_bytes.h"
#include "ui/clipboard_copy.h"

namespace {

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// 名前 in CP932, and the file the grid tests copy from.
const std::string kName = "\x96\xbc\x91\x4f";
const std::string kFile = fileOf(
    {kName + ",b,c", "\"x,y\",\"say \"\"hi\"\"\",3", "4,,\"\"", "7", "a\tb,\"c\",9"});

struct CopyTest : DocumentFixture {
    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void key(QWidget *on, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(on, k, mods);
    }
    void clickLine(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QRect r = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, mods, r.center());
    }
    // The file with its short line, taken at the load's question.
    void openShortLines()
    {
        fp.messages.expect({MsgAnswer::Yes});
        open("/d/a.csv", kFile);
        fp.messages.clear();
    }
    void gridCell(int line, int item)
    {
        gridView()->setCurrentIndex(gridView()->model()->index(line, item));
    }
};

TEST_F(CopyTest, GridCopiesTheSelectedRectangleAsCells)
{
    openShortLines();
    switchView();
    GridView *g = gridView();
    gridCell(1, 0);
    // Three columns by three rows, as Shift and the arrow keys select them.
    key(g, Qt::Key_Right, Qt::ShiftModifier);
    key(g, Qt::Key_Right, Qt::ShiftModifier);
    key(g, Qt::Key_Down, Qt::ShiftModifier);
    key(g, Qt::Key_Down, Qt::ShiftModifier);
    key(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("x,y\tsay \"hi\"\t3\n4\t\t\n7\t\t"));
    EXPECT_TRUE(fp.messages.shown.empty());

    // Without a selection, the current cell alone: the header line's first item, decoded.
    g->clearSelection();
    gridCell(0, 0);
    g->clearSelection();
    key(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("名前"));

    // A tab inside an item is kept inside one cell.
    gridCell(4, 0);
    key(g, Qt::Key_Right, Qt::ShiftModifier);
    key(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("\"a\tb\"\tc"));
}

TEST_F(CopyTest, CtrlShiftCCopiesTheWholeLinesOfTheGridsSelectedRows)
{
    openShortLines();
    switchView();
    GridView *g = gridView();
    gridCell(1, 2);
    key(g, Qt::Key_Down, Qt::ShiftModifier);
    key(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("\"x,y\",\"say \"\"hi\"\"\",3\n4,,\"\"\n"));
    // The grid stays read-only: nothing of the document changed.
    EXPECT_FALSE(w->isModified());
}

TEST_F(CopyTest, BytesThatAreNoCharacterAreLeftOutAndOneBoxSaysSo)
{
    open("/d/a.csv", fileOf({"h,i", "a\x80,b", "\xfd\xfe,c"}));
    // Two lines of the list, copied as the file holds them but for the three bytes.
    clickLine(1);
    clickLine(2, Qt::ShiftModifier);
    fp.messages.expect({MsgAnswer::Ok});
    key(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("a,b\n,c\n"));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].text, droppedBytesText(3));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);

    // The same from the grid's cells.
    fp.messages.clear();
    switchView();
    gridCell(1, 0);
    fp.messages.expect({MsgAnswer::Ok});
    key(gridView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("a"));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, droppedBytesText(1));
}

TEST_F(CopyTest, ListSelectsLinesTogetherAndCommandsKeepTheFocusedOne)
{
    open("/d/a.csv", fileOf({"h", "l1", "l2", "l3", "l4", "l5"}));
    clickLine(1);
    key(list(), Qt::Key_Down, Qt::ShiftModifier);
    key(list(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(w->selectedLine(), 3); // the focused line, where Shift+Down ended
    clickLine(5, Qt::ControlModifier);
    EXPECT_EQ(w->selectedLine(), 5);
    key(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("l1\nl2\nl3\nl5\n"));

    // Shift+click from the focused line upwards: the lines in file order, whatever the
    // order of selecting.
    clickLine(4);
    clickLine(2, Qt::ShiftModifier);
    EXPECT_EQ(w->selectedLine(), 2);
    key(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("l2\nl3\nl4\n"));

    // A single line selected is the line every command works on, as before: a Ctrl+click
    // that takes it out of the selection leaves no line selected.
    clickLine(1);
    EXPECT_EQ(w->selectedLine(), 1);
    clickLine(1, Qt::ControlModifier);
    EXPECT_EQ(w->selectedLine(), -1);
    // With nothing selected nothing is copied.
    key(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("l2\nl3\nl4\n"));
    EXPECT_TRUE(fp.messages.shown.empty());
}

// The copy keys and F4 belong to the widget the focus stands on: the views and the panel's
// buttons, never the grid's cell field, which keeps Ctrl+C for its own text and F4 unused.
TEST_F(CopyTest, CopyKeysAndF4WorkOnlyWhereTheFocusStands)
{
    openShortLines();
    clickLine(1);
    // Ctrl+Shift+C copies whole lines from the grid only.
    key(list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("before"));

    // F4 from every button of the panel and from both views.
    std::vector<QWidget *> f4Works;
    for (const char *b :
         {"BtnFileOpen", "BtnView", "BtnEdit", "BtnItemSet", "BtnExchange", "BtnDispChg"})
        f4Works.push_back(button(b));
    f4Works.push_back(list());
    for (QWidget *on : f4Works) {
        SCOPED_TRACE(on->objectName().toStdString());
        on->setFocus();
        const std::size_t asked = fp.switcher.asked.size();
        key(on, Qt::Key_F4);
        EXPECT_EQ(fp.switcher.asked.size(), asked + 1);
    }
    switchView();
    GridView *g = gridView();
    gridCell(1, 1);
    key(g, Qt::Key_F4);
    EXPECT_EQ(fp.switcher.asked.size(), f4Works.size() + 1);

    // The cell's field: Ctrl+C copies the text it selects, the item's bytes as the line holds
    // them (the grid's copy gives the item's value); the other keys do nothing.
    QTest::keyClick(g, Qt::Key_F2);
    QWidget *field = g->cellEditor();
    ASSERT_TRUE(field->hasFocus());
    key(field, Qt::Key_F4);
    EXPECT_EQ(fp.switcher.asked.size(), f4Works.size() + 1);
    key(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("before"));
    key(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QString::fromUtf8("\"say \"\"hi\"\"\""));
    EXPECT_TRUE(fp.messages.shown.empty());
    key(field, Qt::Key_Escape);
    EXPECT_FALSE(g->cellEditorOpen());
}

// A copy of megabytes is decoded in parts on threads of their own: the text is the one a
// single pass gives, the bytes left out in every part counted in the one box.
TEST(ClipboardCopy, ALargeCopyGivesTheTextOfOnePass)
{
    std::string bytes;
    for (int i = 0; i < 12000; ++i) {
        bytes += "\x96\xbc\x91\x4f,abc,\xb1\xb2";
        if (i % 1000 == 7)
            bytes += "\x80"; // no character
        bytes += std::string(150, 'x');
        if (i % 3000 == 11)
            bytes += "\x81"; // a lead byte before the line feed
        bytes += "\n";
    }
    ASSERT_GT(bytes.size(), 3u * 512 * 1024);
    std::size_t dropped = 0;
    const QString whole = cp932::decodeDroppingInvalid(bytes, dropped);
    EXPECT_EQ(dropped, 16u);
    FakeMessages msgs;
    msgs.expect({MsgAnswer::Ok});
    copyToClipboard(bytes, msgs);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == whole);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, droppedBytesText(16));
}

} // namespace
