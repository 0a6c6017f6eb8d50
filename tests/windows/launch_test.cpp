// The launch of the record window from the main window: placement, preparation, the stop on
// a refused line, and how the main window catches up afterwards.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "app/window_set.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "records/record_window.h"
#include "records/zoom_window.h"
#include "restructure/line_order_window.h"
#include "support/document_fixture.h"
#include "support/message_texts.h"
#include "ui/byte_line_edit.h"
#include "ui/placement.h"

namespace {

struct LaunchTest : DocumentFixture {
    std::unique_ptr<ZoomWindow> zoom;
    std::unique_ptr<RecordWindow> rec;

    // A new main window with the record window, and the document of those bytes.
    void open(const std::string &bytes)
    {
        start();
        DocumentFixture::open("/d/a.csv", bytes);
    }
    bool gridVisible() const { return w->gridVisible(); }
    // Runs the next modal show with the record window as its argument.
    void whenShown(const std::function<void(RecordWindow &)> &f)
    {
        fp.modal.then([f](QDialog &d) { f(static_cast<RecordWindow &>(d)); });
    }

protected:
    void addWindows(WindowSet &windows) override
    {
        zoom = std::make_unique<ZoomWindow>(w->state(), pf);
        rec = std::make_unique<RecordWindow>(w->state(), pf, *zoom);
        windows.record = rec.get();
    }
};

// The record window's controls by their names.
ByteLineEdit *recordField(RecordWindow &r, const char *name)
{
    return child<ByteLineEdit>(r, name);
}
QPushButton *recordButton(RecordWindow &r, const char *name)
{
    return child<QPushButton>(r, name);
}
QString modeLabel(RecordWindow &r)
{
    return child<QLabel>(r, "Label90")->text();
}

std::string tenLines()
{
    std::string s = "no,name\r\n";
    for (int i = 1; i <= 10; ++i)
        s += std::to_string(i) + ",n" + std::to_string(i) + "\r\n";
    return s;
}

TEST(Placement, CentresOnTheScreenOrUsesTheRememberedPlace)
{
    DocumentState st;
    FakeScreen screen;
    QWidget win;
    win.resize(604, 415);
    screen.screen = QSize(640, 480);
    placeWindow(win, kWinRecord, st, screen);
    // Centred at 18, 32, and lifted by one so that its frame's bottom stays on the screen.
    EXPECT_EQ(win.pos(), QPoint(18, 31));
    // A window wider than the screen is made as wide as the screen holds, frame included.
    screen.screen = QSize(600, 480);
    placeWindow(win, kWinRecord, st, screen);
    EXPECT_EQ(win.pos().x(), 0);
    EXPECT_EQ(win.width(), 592);

    st.placementLeft[1] = 10;
    st.placementTop[1] = 20;
    st.placementWidth[1] = 500;
    st.placementHeight[1] = 300;
    placeWindow(win, kWinRecord, st, screen);
    EXPECT_EQ(win.pos(), QPoint(10, 20));
    EXPECT_EQ(win.size(), QSize(500, 300));

    // One value missing, or the flag off: centred with the window's own size.
    for (int variant = 0; variant < 2; ++variant) {
        DocumentState s2 = st;
        if (variant == 0)
            s2.placementHeight[1] = -1;
        else
            s2.placementKept[1] = false;
        win.resize(604, 415);
        screen.screen = QSize(640, 480);
        placeWindow(win, kWinRecord, s2, screen);
        EXPECT_EQ(win.pos(), QPoint(18, 31));
        EXPECT_EQ(win.size(), QSize(604, 415));
    }
}

TEST_F(LaunchTest, ViewFromAGridRowShowsThatLine)
{
    open(tenLines());
    switchView();
    gridView()->setCurrentGridRow(5);
    std::string shownText, caption, mode;
    bool editable = true;
    whenShown([&](RecordWindow &r) {
        shownText = recordField(r, "Edit01")->bytes();
        caption = r.windowTitle().toStdString();
        mode = modeLabel(r).toStdString();
        editable = !recordField(r, "Edit01")->isReadOnly();
    });
    QTest::keyClick(gridView(), Qt::Key_Return);
    EXPECT_EQ(w->lastCommandRow(), 4);
    EXPECT_EQ(shownText, "4");
    EXPECT_EQ(mode, "閲覧モード");
    EXPECT_FALSE(editable);
    EXPECT_EQ(caption, "Celdo (閲覧 / 編集)    /d/a.csv    現在位置 :     4");
}

TEST_F(LaunchTest, AfterSteppingTheListAndGridFollowTheRecord)
{
    open(tenLines());
    switchView(); // fill the grid
    switchView(); // and back to the list
    w->selectLine(7);
    whenShown([](RecordWindow &r) {
        QTest::mouseClick(recordButton(r, "BtnNext"), Qt::LeftButton);
        QTest::mouseClick(recordButton(r, "BtnNext"), Qt::LeftButton);
        QTest::mouseClick(recordButton(r, "BtnCancel"), Qt::LeftButton);
    });
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(w->lastCommandRow(), 9);
    EXPECT_EQ(w->selectedLine(), 9);
    EXPECT_EQ(gridView()->currentGridRow(), 10);
    EXPECT_FALSE(w->lastCommandChanged());
}

TEST_F(LaunchTest, EditAndSaveRefillsTheViews)
{
    open("a,b\r\n1,2\r\n3,4\r\n");
    switchView();
    switchView();
    w->selectLine(1);
    whenShown([](RecordWindow &r) {
        EXPECT_EQ(modeLabel(r).toStdString(), "編集モード");
        EXPECT_FALSE(recordButton(r, "BtnEdit")->isEnabled());
        EXPECT_TRUE(recordButton(r, "BtnSave")->isEnabled());
        recordField(r, "Edit02")->selectAll();
        QTest::keyClicks(recordField(r, "Edit02"), QStringLiteral("99"));
        QTest::mouseClick(recordButton(r, "BtnSave"), Qt::LeftButton);
    });
    QTest::mouseClick(button("BtnEdit"), Qt::LeftButton);
    EXPECT_EQ(w->state().documentLines[1], "1,99");
    EXPECT_EQ(list()->model()->index(1, 0).data().toString(), QStringLiteral("1,99"));
    EXPECT_EQ(gridView()->gridModel().cell(2, 2), "99");
    EXPECT_EQ(w->selectedLine(), 1);
}

TEST_F(LaunchTest, NoSelectionOrARefusedLineShowsNoWindow)
{
    open("a,b\r\n1,2\r\n");
    list()->clearSelection();
    fp.messages.expect({MsgAnswer::Ok});
    w->viewRecord();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kSelectItem);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Ok);

    // A header the load would have refused: one warning, no window, nothing refilled.
    std::string many = "h";
    for (int i = 0; i < 32; ++i)
        many += ",h";
    // A record saved first, so that the last command changed the document.
    w->selectLine(1);
    whenShown([](RecordWindow &r) {
        recordField(r, "Edit02")->selectAll();
        QTest::keyClicks(recordField(r, "Edit02"), QStringLiteral("9"));
        QTest::mouseClick(recordButton(r, "BtnSave"), Qt::LeftButton);
    });
    w->editRecord();
    ASSERT_TRUE(w->lastCommandChanged());
    fp.modal.shownTitles.clear();
    w->state().documentLines[0] = many;
    w->selectLine(1);
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    w->viewRecord();
    EXPECT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_TRUE(w->state().recordLineRefused);
    EXPECT_TRUE(w->lastCommandChanged());
    EXPECT_TRUE(fp.modal.shownTitles.empty());
}

TEST_F(LaunchTest, DoubleClickOnTheListOpensTheView)
{
    open("a,b\r\n1,2\r\n");
    w->selectLine(1);
    bool shown = false;
    whenShown([&](RecordWindow &) { shown = true; });
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list()->visualRect(list()->model()->index(1, 0)).center());
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->lastCommandRow(), 1);
}

// A restructuring window seen only through the launch's interface: its run() stands in for
// the window's own.
struct ScriptedWindow : LineOrderWindow {
    int calls = 0;
    int sawRow = -99;
    ScriptedWindow(DocumentState &s, Platform &pf) : LineOrderWindow(s, pf) {}
    DocumentEdit run(const TextLines &, int row) override
    {
        ++calls;
        sawRow = row;
        return {TextLines{"x,y", "c,d", "a,b"}, 2, {}};
    }
};

TEST_F(LaunchTest, GenericLaunchRefillsListThenGridAndSelectsTheRow)
{
    open("x,y\r\na,b\r\nc,d\r\n");
    switchView();
    switchView();
    ScriptedWindow order(w->state(), pf);
    WindowSet windows;
    windows.lineOrder = &order;
    w->setWindows(windows);
    w->selectLine(1);
    QTest::mouseClick(button("BtnItemSet"), Qt::LeftButton);
    EXPECT_EQ(order.calls, 1);
    EXPECT_EQ(order.sawRow, 1);
    EXPECT_EQ(w->selectedLine(), 2);
    EXPECT_EQ(list()->model()->index(2, 0).data().toString(), QStringLiteral("a,b"));
    EXPECT_EQ(gridView()->gridModel().cell(3, 1), "a");
    EXPECT_EQ(gridView()->currentGridRow(), 3);
}

// A header and one line of 24 items: the far fields lie below the window's first screen.
std::string wideLines()
{
    std::string head, line;
    for (int k = 1; k <= 24; ++k) {
        head += (k > 1 ? "," : "") + ("h" + std::to_string(k));
        line += (k > 1 ? "," : "") + ("v" + std::to_string(k));
    }
    return head + "\r\n" + line + "\r\n" + line + "\r\n";
}

TEST_F(LaunchTest, TheRecordOpensOnTheFieldTheUserMeans)
{
    open(wideLines());
    rec->resize(604, 300);
    struct Case {
        const char *name;
        bool grid;
        int column; // the grid's current column (from 1), when the grid is shown
        const char *command;
        const char *focused;
    };
    const Case cases[] = {
        {"edit from the grid: its column", true, 20, "MenuEdit", "Edit20"},
        {"edit from the grid, first column", true, 1, "MenuEdit", "Edit01"},
        {"edit from the list: field 01", false, 0, "MenuEdit", "Edit01"},
        {"view from the grid: 後項", true, 20, "MenuView", "BtnNext"},
        {"view from the list: 後項", false, 0, "MenuView", "BtnNext"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.grid != gridVisible())
            switchView();
        if (c.grid)
            gridView()->setCurrentIndex(gridView()->model()->index(1, c.column - 1));
        else
            w->selectLine(1);
        QString focused;
        bool inView = false;
        whenShown([&](RecordWindow &r) {
            QWidget *f = r.focusWidget();
            focused = f ? f->objectName() : QString();
            // The field is within the part of the sheet the scroll area shows.
            auto *area = child<QScrollArea>(r, "ScrollBox1");
            const QRect seen(area->viewport()->mapTo(&r, QPoint(0, 0)), area->viewport()->size());
            inView = f && seen.contains(QRect(f->mapTo(&r, QPoint(0, 0)), f->size()));
            // The next opening must not keep what this one focused.
            recordField(r, "Edit05")->setFocus();
            QTest::mouseClick(recordButton(r, "BtnCancel"), Qt::LeftButton);
        });
        action(c.command)->trigger();
        EXPECT_EQ(focused.toStdString(), c.focused);
        EXPECT_TRUE(inView);
    }
}

TEST_F(LaunchTest, AWindowClosedMaximisedOpensMaximisedAgain)
{
    open(tenLines());
    w->selectLine(1);
    // Opens the record window, notes whether it opened maximised and closes it with Ctrl+[
    // pressed first when toggle is set.
    auto openAndClose = [&](bool toggle) {
        bool maximised = false;
        whenShown([&](RecordWindow &r) {
            maximised = r.windowState() & Qt::WindowMaximized;
            if (toggle)
                QTest::keyClick(recordField(r, "Edit01"), Qt::Key_BracketLeft, Qt::ControlModifier);
            QTest::mouseClick(recordButton(r, "BtnCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(button("BtnView"), Qt::LeftButton);
        return maximised;
    };
    EXPECT_FALSE(openAndClose(false));
    EXPECT_FALSE(st().placementMaximized[kWinRecord]);
    const std::int16_t normalWidth = st().placementWidth[kWinRecord];
    EXPECT_NE(normalWidth, -1);
    EXPECT_FALSE(openAndClose(true));
    EXPECT_TRUE(st().placementMaximized[kWinRecord]);
    EXPECT_EQ(st().placementWidth[kWinRecord], normalWidth); // the normal place is kept
    EXPECT_TRUE(openAndClose(true)); // opens maximised; Ctrl+[ restores it before it closes
    EXPECT_FALSE(st().placementMaximized[kWinRecord]);
    EXPECT_EQ(st().placementWidth[kWinRecord], normalWidth);
    EXPECT_FALSE(openAndClose(true));
    // Without its place kept, a window opens in the normal state, centred.
    st().placementKept[kWinRecord] = false;
    EXPECT_FALSE(openAndClose(false));
}

TEST_F(LaunchTest, TheMainWindowOpensMaximisedAfterClosingSo)
{
    // A settings file of an older run holds no such key: the window opens as it did.
    fp.settings.contents = "[FormMain]\r\nLeft=10\r\nTop=20\r\nWidth=500\r\nHeight=300\r\n";
    start();
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(st().placementMaximized[kWinMain]);
    w->setWindowState(Qt::WindowMaximized);
    w->close();
    EXPECT_NE(fp.settings.contents.find("Maximized=1"), std::string::npos) << fp.settings.contents;
    w.reset();
    start();
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // Its normal place is the one last seen in the normal state.
    EXPECT_EQ(st().placementLeft[kWinMain], 10);
    EXPECT_EQ(st().placementWidth[kWinMain], 500);
}

} // namespace
