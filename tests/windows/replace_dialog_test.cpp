// The replace dialog, opened from the main window by its key and driven through its controls.
#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/grid_view.h"
#include "navigation/recent_combo.h"
#include "navigation/replace_dialog.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"
#include "ui/byte_line_edit.h"

namespace {

struct ReplaceDialogTest : WindowFixture<ReplaceDialog, &WindowSet::replace> {
    // Ctrl+H on the list with line row selected, with f as what the user does in the dialog.
    void replaceBy(int row, const std::function<void(ReplaceDialog &)> &f)
    {
        w->selectLine(row);
        QApplication::setActiveWindow(w.get());
        list()->setFocus();
        fp.modal.then([f](QDialog &d) { f(static_cast<ReplaceDialog &>(d)); });
        QTest::keyClick(list(), Qt::Key_H, Qt::ControlModifier);
        EXPECT_TRUE(fp.modal.scripts.empty());
    }
    static RecentCombo *combo(const QWidget &d, const char *name)
    {
        return child<RecentCombo>(d, name);
    }
    // Both texts typed as the user types them: the first, Tab, the second, Enter.
    static void typeAndEnter(ReplaceDialog &d, const char *find, const char *with)
    {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(find));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(with));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        (void)d;
    }
    std::vector<std::string> lines() const { return st().documentLines.toStrings(); }
};

TEST_F(ReplaceDialogTest, ReplacesEveryLineInOneStepAndSaysHowMuch)
{
    // "ab" stands twice in row 1 and once in row 2, which gives the 3 places in 2 lines of the
    // message.
    openFresh("/d/r.csv", "name,town\r\nab,xabx\r\ncd,ab\r\nef,gh\r\n");
    QWidget *focusedAtOpen = nullptr, *focusedAfterTab = nullptr;
    fp.messages.expect({MsgAnswer::Ok});
    replaceBy(3, [&](ReplaceDialog &d) {
        focusedAtOpen = QApplication::focusWidget();
        QTest::keyClicks(focusedAtOpen, QStringLiteral("ab"));
        QTest::keyClick(focusedAtOpen, Qt::Key_Tab);
        focusedAfterTab = QApplication::focusWidget();
        QTest::keyClicks(focusedAfterTab, QStringLiteral("Z"));
        QTest::keyClick(focusedAfterTab, Qt::Key_Return);
        // The focus may be on the combo box itself or on a widget inside it; both count.
        EXPECT_TRUE(combo(d, "ComboBox1")->isAncestorOf(focusedAtOpen)
                    || focusedAtOpen == combo(d, "ComboBox1"));
        EXPECT_TRUE(combo(d, "ComboBox2")->isAncestorOf(focusedAfterTab)
                    || focusedAfterTab == combo(d, "ComboBox2"));
    });
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (置換)");
    EXPECT_EQ(lines(), (std::vector<std::string>{"name,town", "Z,xZx", "cd,Z", "ef,gh"}));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].text, "    2 行の 3 箇所を置換しました。           ");
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_EQ(list()->model()->index(1, 0).data().toString(), QStringLiteral("Z,xZx"));
    EXPECT_TRUE(w->isModified());

    // One undo takes back both changed lines, and the modified mark with them.
    action("MenuUndo")->trigger();
    EXPECT_EQ(lines(), (std::vector<std::string>{"name,town", "ab,xabx", "cd,ab", "ef,gh"}));
    EXPECT_FALSE(w->isModified());

    // Each entry keeps its own recent texts; Esc closes with nothing replaced.
    QStringList finds, withs;
    replaceBy(0, [&](ReplaceDialog &d) {
        for (int i = 0; i < 3; ++i) {
            finds << combo(d, "ComboBox1")->itemText(i);
            withs << combo(d, "ComboBox2")->itemText(i);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(finds, (QStringList{"ab", "", ""}));
    EXPECT_EQ(withs, (QStringList{"Z", "", ""}));
    EXPECT_EQ(lines()[1], "ab,xabx");
}

TEST_F(ReplaceDialogTest, FromTheCurrentLineDown)
{
    // Row 0 holds two more "a", so a replace from the top would report 4 places in 3 lines.
    openFresh("/d/r.csv", "a,a\r\na,1\r\na,2\r\n");
    fp.messages.expect({MsgAnswer::Ok});
    replaceBy(1, [&](ReplaceDialog &d) {
        child<QCheckBox>(d, "CheckFromCurrent")->setChecked(true);
        combo(d, "ComboBox1")->setFocus();
        typeAndEnter(d, "a", "b");
    });
    EXPECT_EQ(lines(), (std::vector<std::string>{"a,a", "b,1", "b,2"}));
    EXPECT_EQ(fp.messages.shown.back().text, "    2 行の 2 箇所を置換しました。           ");
}

TEST_F(ReplaceDialogTest, ALineThatWouldBreakTheRulesStopsItBeforeAnythingChanges)
{
    // Row 1 would become x,y,1, three items under a heading of two. In row 2 the new comma would
    // stay inside the quotes.
    openFresh("/d/r.csv", "h,i\r\nx;y,1\r\n\"p;q\",2\r\nr;s,3\r\n");
    fp.messages.expect({MsgAnswer::Abort});
    replaceBy(0, [&](ReplaceDialog &d) { typeAndEnter(d, ";", ","); });
    EXPECT_EQ(lines(), (std::vector<std::string>{"h,i", "x;y,1", "\"p;q\",2", "r;s,3"}));
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   置換すると 1 行目が", 0), 0u);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());

    // Nothing found: find's own box.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Ok});
    replaceBy(0, [&](ReplaceDialog &d) { typeAndEnter(d, "zzz", "y"); });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, "    検索文字はありませんでした。           ");
}

TEST_F(ReplaceDialogTest, ARefusedReplacementSelectsTheLineItNamesInTheListAndTheGrid)
{
    openFresh("/d/r.csv", "h,i\r\na,1\r\nb,2\r\nx;y,3\r\nc,4\r\n");
    fp.messages.expect({MsgAnswer::Abort});
    replaceBy(1, [&](ReplaceDialog &d) { typeAndEnter(d, ";", ","); });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   置換すると 3 行目が", 0), 0u);
    EXPECT_EQ(w->selectedLine(), 3);

    // With the grid shown, its cursor goes to the line's row.
    w->selectLine(1);
    switchView();
    ASSERT_TRUE(gridView()->isVisible());
    EXPECT_EQ(gridView()->currentGridRow(), 2);
    fp.messages.expect({MsgAnswer::Abort});
    fp.modal.then([](QDialog &d) { typeAndEnter(static_cast<ReplaceDialog &>(d), ";", ","); });
    action("MenuReplace")->trigger();
    EXPECT_TRUE(fp.modal.scripts.empty());
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(gridView()->currentGridRow(), 4);
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_EQ(lines()[3], "x;y,3");
}

} // namespace
