// The placement of the working windows, one row a window, each opened by its command from the
// main window as the user opens it: the place the user left it in the normal state goes into
// the window's own slot of the settings, however the window is closed; a window closed
// maximised keeps the normal place it had; Ctrl+[ maximises and restores it from any control.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include "app/program_windows.h"
#include "core/document_state.h"
#include "support/document_fixture.h"
#include "support/message_texts.h"

namespace {

// A way to leave a maximised window; keyed is the control the keys are pressed in.
using Leave = void (*)(FakePlatform &, QDialog &, QWidget &keyed);

void closeBox(FakePlatform &, QDialog &d, QWidget &)
{
    d.close();
}
void escape(FakePlatform &, QDialog &, QWidget &keyed)
{
    QTest::keyClick(&keyed, Qt::Key_Escape);
}
// The new-file window's cancel.
void cancel(FakePlatform &, QDialog &d, QWidget &)
{
    QTest::mouseClick(child<QPushButton>(d, "Button1"), Qt::LeftButton);
}
// The item settings window's add (an empty item in front), its question answered yes.
void addAnsweringYes(FakePlatform &fp, QDialog &d, QWidget &)
{
    fp.messages.expect({MsgAnswer::Yes});
    QTest::mouseClick(child<QPushButton>(d, "BtnAdd"), Qt::LeftButton);
}

struct PlacementCase {
    const char *name;
    const char *command;    // the main window's command that opens it
    int slot;               // its placement in the settings
    int otherSlot;          // a slot it leaves alone
    const char *document;   // the bytes of the file open (none: no file)
    int line;               // the line selected when it opens
    QRect normal;           // where the user puts it
    const char *key;        // the control Ctrl+[ maximises it from
    const char *restoreKey; // the control Ctrl+[ restores it from
    const char *cancel;     // the button that closes it with nothing done
    Leave leaveMaximised;
    const char *afterLeaving; // the document once the maximised window is left
};

const PlacementCase kCases[] = {
    {"LineOrder", "MenuItemSet", kWinLineOrder, kWinRecord, "a\r\nb\r\n", 0,
     QRect(30, 40, 500, 300), "ListBox1", "BtnSave", "BtnCancel", closeBox, "a\r\nb\r\n"},
    {"ItemSettings", "MenuExchange", kWinItemSet, kWinLineOrder, "A,B\r\n1,2\r\n", 0,
     QRect(50, 60, 520, 330), "BtnUp", "BtnUp", "BtnCancel", addAnsweringYes, ",A,B\r\n,1,2\r\n"},
    {"Record", "MenuView", kWinRecord, kWinLineOrder, "h1\r\na\r\n", 1, QRect(30, 40, 640, 400),
     "Edit01", "Edit01", "BtnCancel", escape, "h1\r\na\r\n"},
    {"Merge", "MenuInport", kWinMerge, kWinRecord, "a\r\nb\r\n", 1, QRect(30, 40, 628, 334),
     "BtnFileOpen", "ListBox1", "BtnCancel", escape, "a\r\nb\r\n"},
    {"NewFile", "MenuCreate", kWinCreate, kWinRecord, "", -1, QRect(40, 50, 620, 400), "Edit01",
     "Edit01", "Button1", cancel, ""},
};

void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

struct WorkingWindowPlacement : DocumentFixture, ::testing::WithParamInterface<PlacementCase> {
    std::unique_ptr<ProgramWindows> windows;

    void SetUp() override
    {
        start();
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
        // The new-file window opens only with no document.
        if (*GetParam().document)
            open("/d/a.csv", GetParam().document);
    }
    void TearDown() override { w.reset(); }

    // The window opened by its command, script run while it is shown; the script closes it.
    void openAndDo(const std::function<void(QDialog &)> &script)
    {
        const PlacementCase &c = GetParam();
        bool ran = false, closed = false;
        fp.modal.then([&](QDialog &d) {
            ran = true;
            script(d);
            closed = !d.isVisible();
        });
        w->selectLine(c.line);
        action(c.command)->trigger();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(fp.modal.scripts.empty());
    }
    // Ctrl+[ (or the key with those modifiers) pressed in the control of that name.
    static void maximiseKey(QDialog &d, const char *control,
                            Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(child<QWidget>(d, control), Qt::Key_BracketLeft, modifiers);
    }
    static void clickCancel(QDialog &d)
    {
        QTest::mouseClick(child<QPushButton>(d, GetParam().cancel), Qt::LeftButton);
    }
    // The document's lines as the bytes of a file.
    std::string document() const { return fileOf(st().documentLines.toStrings()); }
    void expectSlot(int left, int top, int width, int height) const
    {
        const int n = GetParam().slot;
        EXPECT_EQ(st().placementLeft[n], left);
        EXPECT_EQ(st().placementTop[n], top);
        EXPECT_EQ(st().placementWidth[n], width);
        EXPECT_EQ(st().placementHeight[n], height);
    }
};

TEST_P(WorkingWindowPlacement, RecordedIntoItsSlotFromTheNormalStateOnly)
{
    const PlacementCase &c = GetParam();
    // Placed by the user and cancelled: the place is the frame's corner, which placement
    // moves back to, and the window's own size.
    QPoint where;
    openAndDo([&](QDialog &d) {
        d.setGeometry(c.normal);
        QApplication::processEvents();
        where = d.pos();
        clickCancel(d);
    });
    expectSlot(where.x(), where.y(), c.normal.width(), c.normal.height());
    EXPECT_EQ(st().placementWidth[c.otherSlot], -1);
    EXPECT_EQ(document(), c.document);

    // It opens where it was left; maximised and left so, its record keeps the normal place.
    bool maximised = false;
    openAndDo([&](QDialog &d) {
        EXPECT_EQ(d.size(), c.normal.size());
        maximiseKey(d, c.key);
        maximised = d.windowState() & Qt::WindowMaximized;
        c.leaveMaximised(fp, d, *child<QWidget>(d, c.key));
    });
    EXPECT_TRUE(maximised);
    expectSlot(where.x(), where.y(), c.normal.width(), c.normal.height());
    EXPECT_EQ(document(), c.afterLeaving);

    // Closed maximised, it opens maximised; with no place recorded, it records none.
    const int n = c.slot;
    st().placementLeft[n] = st().placementTop[n] = st().placementWidth[n] =
        st().placementHeight[n] = -1;
    openAndDo([&](QDialog &d) {
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        QTest::keyClick(child<QWidget>(d, c.key), Qt::Key_Escape);
    });
    expectSlot(-1, -1, -1, -1);

    // Ctrl+[ brings it back to the normal state, which is recorded again; with another
    // modifier the key does nothing.
    openAndDo([&](QDialog &d) {
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
        maximiseKey(d, c.restoreKey);
        EXPECT_FALSE(d.windowState() & Qt::WindowMaximized);
        maximiseKey(d, c.restoreKey, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(d.windowState() & Qt::WindowMaximized);
        clickCancel(d);
    });
    EXPECT_NE(st().placementWidth[n], -1);
}

INSTANTIATE_TEST_SUITE_P(WorkingWindows, WorkingWindowPlacement, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
