// Every window of the program, opened as the user opens it: what a screen reader hears of
// each control that can take the focus, and F1.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "app/program_windows.h"
#include "navigation/recent_combo.h"
#include "platform/qt_help_viewer.h"
#include "support/document_fixture.h"
#include "ui/modal_window.h"

namespace {

struct EveryWindow : DocumentFixture {
    std::unique_ptr<ProgramWindows> windows;

    void SetUp() override
    {
        start();
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
    }
    void openDocument() { open("/d/a.csv", "a,b\r\n1,2\r\n"); }
    void TearDown() override { w.reset(); }

    // The window opened by the main window's command, as a script sees it; nested, when
    // given, is the script of the window that one opens.
    void openBy(const char *command, const std::function<void(QDialog &)> &script,
                const std::function<void(QDialog &)> &nested = {})
    {
        bool ran = false;
        fp.modal.then([&](QDialog &d) {
            ran = true;
            script(d);
        });
        if (nested)
            fp.modal.then(nested);
        child<QAction>(*w, command)->trigger();
        EXPECT_TRUE(ran) << command;
        EXPECT_TRUE(fp.modal.scripts.empty()) << command;
    }
    // The find list window over the document, its find dialog answered with a text every
    // line of it holds.
    void openFindList(const std::function<void(QDialog &)> &script)
    {
        openBy(
            "MenuFindList",
            [](QDialog &d) {
                auto *combo = child<RecentCombo>(d, "ComboBox1");
                combo->setEditText(QStringLiteral(","));
                QTest::keyClick(combo, Qt::Key_Return);
            },
            script);
    }
};

// Every control of the window that the keyboard can reach is named for a screen reader by
// what it is: never by its internal name, never by the text it holds.
void expectNamedControls(const QWidget &window, const std::string &which)
{
    int checked = 0;
    for (QWidget *c : window.findChildren<QWidget *>()) {
        if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisibleTo(&window) || c->focusProxy())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        const QString name = a->text(QAccessible::Name);
        QString value;
        if (auto *e = qobject_cast<QLineEdit *>(c))
            value = e->text();
        if (auto *b = qobject_cast<QComboBox *>(c))
            value = b->currentText();
        const std::string where = which + " " + c->metaObject()->className() + " "
                                  + c->objectName().toStdString() + " \"" + name.toStdString()
                                  + "\"";
        EXPECT_FALSE(name.trimmed().isEmpty()) << where;
        EXPECT_TRUE(c->objectName().isEmpty() || name != c->objectName()) << where;
        EXPECT_TRUE(value.isEmpty() || name != value) << where;
        ++checked;
    }
    EXPECT_GT(checked, 0) << which;
}

struct Opened {
    const char *command;
    const char *section;
};
// The new-file window opens while no document is loaded, every other one with a document.
const Opened kCreate{"MenuCreate", "create"};
const Opened kWindows[] = {
    {"MenuView", "record"},
    {"MenuItemSet", "lineorder"},
    {"MenuExchange", "itemset"},
    {"MenuInport", "merge"},
    {"MenuConvert", "convert"},
    {"MenuSort", "sort"},
    {"MenuReplace", "replace"},
    {"MenuFind", "finddlg"},
    {"MenuJump", "jumpdlg"},
    {"MenuFormPos", "formposdlg"},
    {"MenuFileOpenMem", "historydlg"},
    {"MenuGridSet", "gridsetdlg"},
    {"MenuOptionSet", "optiondlg"},
};

TEST_F(EveryWindow, EveryControlHasANameThatSaysWhatItIs)
{
    openBy(kCreate.command, [&](QDialog &d) { expectNamedControls(d, kCreate.command); });
    openDocument();
    expectNamedControls(*w, "main window (list)");
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    expectNamedControls(*w, "main window (grid)");
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);

    for (const Opened &o : kWindows)
        openBy(o.command, [&](QDialog &d) { expectNamedControls(d, o.command); });

    // The zoom window, over the record window.
    openBy(
        "MenuView",
        [&](QDialog &d) {
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return,
                            Qt::ControlModifier);
        },
        [&](QDialog &zoomed) { expectNamedControls(zoomed, "zoom window"); });
    openFindList([&](QDialog &d) { expectNamedControls(d, "find list"); });

    QtHelpViewer help(fp.messages, {CELDO_SOURCE_DIR "/data"});
    help.showIndex("CELDO.HLP");
    ASSERT_NE(help.window(), nullptr);
    expectNamedControls(*help.window(), "help");
}

// The program's own windows that exist now, whether shown or not.
int builtWindows()
{
    int n = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        n += qobject_cast<ModalWindow *>(top) != nullptr;
    return n;
}

TEST_F(EveryWindow, EachWindowIsBuiltAtItsFirstOpeningAndKeptForTheNext)
{
    // The start builds the main window alone.
    EXPECT_EQ(builtWindows(), 0);
    openDocument();
    EXPECT_EQ(builtWindows(), 0);
    int built = 0;
    for (const Opened &o : kWindows) {
        QDialog *first = nullptr;
        openBy(o.command, [&](QDialog &d) { first = &d; });
        EXPECT_EQ(builtWindows(), built += o.command == std::string("MenuView") ? 2 : 1)
            << o.command; // the record window comes with its zoom window
        QDialog *second = nullptr;
        openBy(o.command, [&](QDialog &d) { second = &d; });
        EXPECT_EQ(second, first) << o.command;
        EXPECT_EQ(builtWindows(), built) << o.command;
    }
    // The find list window comes after the find dialog it asks with.
    openFindList([](QDialog &) {});
    EXPECT_EQ(builtWindows(), built + 1);
}

TEST_F(EveryWindow, F1OpensTheHelpAtTheWindowsSection)
{
    openBy(kCreate.command, [&](QDialog &d) {
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F1);
    });
    ASSERT_EQ(fp.help.sections, std::vector<std::string>{kCreate.section});
    fp.help.sections.clear();
    fp.help.opened.clear();
    openDocument();
    QTest::keyClick(child<QWidget>(*w, "ListBox1"), Qt::Key_F1);
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);
    QTest::keyClick(child<QWidget>(*w, "StringGrid1"), Qt::Key_F1);
    ASSERT_EQ(fp.help.sections, (std::vector<std::string>{"main", "main"}));
    QTest::mouseClick(child<QPushButton>(*w, "BtnDispChg"), Qt::LeftButton);

    std::vector<std::string> expected{"main", "main"};
    for (const Opened &o : kWindows) {
        openBy(o.command, [&](QDialog &d) {
            // Wherever the focus stands, and on the window itself.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F1);
            EXPECT_TRUE(d.isVisible()) << o.command; // the window stays open
        });
        expected.push_back(o.section);
    }
    openBy(
        "MenuView",
        [&](QDialog &d) {
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return,
                            Qt::ControlModifier);
        },
        [&](QDialog &zoomed) { QTest::keyClick(&zoomed, Qt::Key_F1); });
    expected.push_back("zoom");
    openFindList([&](QDialog &d) {
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_F1);
        EXPECT_TRUE(d.isVisible());
    });
    expected.push_back("findlist");
    EXPECT_EQ(fp.help.sections, expected);
    for (const std::string &f : fp.help.opened)
        EXPECT_EQ(f, "CELDO.HLP");
}

// A small screen with a panel on it (1366 x 768 at a scale of 2 is 683 x 384): every window
// lies on the free area with its frame, none larger than it.
struct EveryWindowOnASmallScreen : EveryWindow {
    const QRect area{0, 27, 683, 357};
    void SetUp() override
    {
        fp.screen.screen = QSize(683, 384);
        fp.screen.area = area;
        EveryWindow::SetUp();
    }
    // The frame a window not shown yet is given: a title bar of 30 and borders of 4.
    void expectOnTheArea(const QWidget &win, const std::string &which) const
    {
        const QRect frame(win.x(), win.y(), win.width() + 8, win.height() + 34);
        EXPECT_TRUE(area.contains(frame)) << which << " at " << win.x() << "," << win.y() << " "
                                          << win.width() << "x" << win.height();
    }
};

TEST_F(EveryWindowOnASmallScreen, EveryWindowFitsTheFreeArea)
{
    expectOnTheArea(*w, "main window");
    openBy(kCreate.command, [&](QDialog &d) { expectOnTheArea(d, kCreate.command); });
    openDocument();
    for (const Opened &o : kWindows)
        openBy(o.command, [&](QDialog &d) { expectOnTheArea(d, o.command); });
    openBy(
        "MenuView",
        [&](QDialog &d) {
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return,
                            Qt::ControlModifier);
        },
        [&](QDialog &zoomed) { expectOnTheArea(zoomed, "zoom window"); });
    openFindList([&](QDialog &d) { expectOnTheArea(d, "find list"); });
}

TEST_F(EveryWindowOnASmallScreen, ARememberedSizeIsKeptWhenItFits)
{
    openDocument();
    DocumentState &st = w->state();
    const struct {
        int left, top, width, height;
        QRect placed;
    } cases[] = {
        {20, 40, 400, 200, {20, 40, 400, 200}},     // fits: as it was
        {300, 200, 400, 200, {275, 150, 400, 200}}, // its bottom and right moved onto the area
        {0, 0, 900, 500, {0, 27, 675, 323}},        // larger than the area: as large as the area
    };
    for (const auto &c : cases) {
        st.placementKept[kWinRecord] = true;
        st.placementLeft[kWinRecord] = static_cast<std::int16_t>(c.left);
        st.placementTop[kWinRecord] = static_cast<std::int16_t>(c.top);
        st.placementWidth[kWinRecord] = static_cast<std::int16_t>(c.width);
        st.placementHeight[kWinRecord] = static_cast<std::int16_t>(c.height);
        QRect placed;
        openBy("MenuView", [&](QDialog &d) { placed = QRect(d.pos(), d.size()); });
        EXPECT_EQ(placed, c.placed) << c.left << "," << c.top;
    }
}

// Every section a window names is in the help document.
TEST(HelpSections, EveryWindowsSectionIsInTheDocument)
{
    QFile f(QStringLiteral(CELDO_SOURCE_DIR "/data/CELDO.HLP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    for (const char *section :
         {"main", "record", "zoom", "create", "lineorder", "itemset", "merge", "convert", "finddlg",
          "jumpdlg", "historydlg", "formposdlg", "gridsetdlg", "optiondlg", "findlist", "findmore"})
        EXPECT_TRUE(text.contains("<a name=\"" + QByteArray(section) + "\">")) << section;
}

} // namespace
