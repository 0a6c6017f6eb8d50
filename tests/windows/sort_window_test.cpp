// The sort window, opened from the main window by its key and driven through its controls.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "restructure/sort_window.h"
#include "support/cp932_text.h"
#include "support/window_fixture.h"

namespace {

// The document's lines are CP932 bytes, so expected lines go through the same sjis() as the file's
// content and compare equal to what lines() returns. Text read from widgets is compared as QString
// instead.
std::vector<std::string> sjisLines(std::initializer_list<const char *> utf8)
{
    std::vector<std::string> out;
    for (const char *l : utf8)
        out.push_back(sjis(l));
    return out;
}

// sortBy() queues the user's actions, opens the window with the real key and returns once it is
// closed. What a test's lambda collects by reference is therefore ready on the next line.
struct SortWindowTest : WindowFixture<SortWindow, &WindowSet::sort> {
    // Ctrl+B on the list with line row selected, with f as what the user does in the window.
    void sortBy(int row, const std::function<void(SortWindow &)> &f)
    {
        w->selectLine(row);
        // Keyboard focus only takes effect in the active window, so the main window is activated
        // before the list is focused.
        QApplication::setActiveWindow(w.get());
        list()->setFocus();
        // The script is queued before the key is sent, since the window is modal and the key click
        // comes back only after it has closed. The cast relies on Ctrl+B opening a SortWindow.
        fp.modal.then([f](QDialog &d) { f(static_cast<SortWindow &>(d)); });
        QTest::keyClick(list(), Qt::Key_B, Qt::ControlModifier);
        // A script still queued means the key opened no window, and f never ran.
        EXPECT_TRUE(fp.modal.scripts.empty());
    }
    static QComboBox *combo(const QWidget &d, const char *name)
    {
        return child<QComboBox>(d, name);
    }
    static QStringList entries(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    std::vector<std::string> lines() const { return st().documentLines.toStrings(); }
};

// The amounts cover a quoted number with a thousands comma, a plain one, text that is no number,
// and a negative one. The quotes in the header must not show up in the key lists.
const std::string kCustomers = sjis("番号,\"氏名\",金額\r\n"
                                    "1,佐藤,\"1,200\"\r\n"
                                    "2,鈴木,300\r\n"
                                    "3,田中,未定\r\n"
                                    "4,高橋,-50\r\n");

TEST_F(SortWindowTest, SortsByNumberDescendingKeepingTheHeaderAndTheSelectedLine)
{
    openFresh("/d/c.csv", kCustomers);
    QStringList key1, key2;
    sortBy(2, [&](SortWindow &d) {
        key1 = entries(combo(d, "ComboKey1"));
        key2 = entries(combo(d, "ComboKey2"));
        combo(d, "ComboKey1")->setCurrentIndex(2);
        combo(d, "ComboOrder1")->setCurrentIndex(1);
        // Comparing as numbers is what puts 1,200 before 300 here; as text in descending order,
        // 300 would come first.
        combo(d, "ComboCompare1")->setCurrentIndex(1);
        QTest::mouseClick(button(d, "BtnSort"), Qt::LeftButton);
    });
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (並替)");
    EXPECT_EQ(key1, (QStringList{QString::fromUtf8("01 : 番号"), QString::fromUtf8("02 : 氏名"),
                                 QString::fromUtf8("03 : 金額")}));
    // The second key can be left unset, so its list has one entry more than the first key's: (なし)
    // and the three columns make 4.
    EXPECT_EQ(key2.first(), QString::fromUtf8("(なし)"));
    EXPECT_EQ(key2.size(), 4);
    // The order is 1200, 300, -50, and the line without a number comes last even though the sort
    // is descending.
    EXPECT_EQ(lines(), sjisLines({"番号,\"氏名\",金額", "1,佐藤,\"1,200\"", "2,鈴木,300",
                                  "4,高橋,-50", "3,田中,未定"}));
    // 鈴木 was selected, and is still, at its new place.
    EXPECT_EQ(w->selectedLine(), 2);
    // The list itself has to show the new order, not just the document: row 3 held 田中 before the
    // sort.
    EXPECT_EQ(list()->model()->index(3, 0).data().toString(), QString::fromUtf8("4,高橋,-50"));
    EXPECT_TRUE(w->isModified());
    EXPECT_TRUE(fp.messages.shown.empty());

    // One step back gives the file's order.
    action("MenuUndo")->trigger();
    EXPECT_EQ(lines(), sjisLines({"番号,\"氏名\",金額", "1,佐藤,\"1,200\"", "2,鈴木,300",
                                  "3,田中,未定", "4,高橋,-50"}));
    EXPECT_FALSE(w->isModified());

    // The choices stay for the next opening; Enter in a list sorts with them.
    int chosen = -1;
    // This script sets no choice, so the result rests on what the window kept from the first
    // opening.
    sortBy(1, [&](SortWindow &d) {
        chosen = combo(d, "ComboKey1")->currentIndex();
        QTest::keyClick(combo(d, "ComboKey1"), Qt::Key_Return);
    });
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(lines()[1], sjis("1,佐藤,\"1,200\""));
    EXPECT_EQ(lines()[4], sjis("3,田中,未定"));
}

TEST_F(SortWindowTest, WithoutAHeaderLineZeroSortsToo)
{
    openFresh("/d/n.csv", "c,1\r\na,2\r\nb,3\r\n");
    // The key, order and comparison stay as the window offers them, which gives an ascending sort
    // by the first column.
    sortBy(0, [&](SortWindow &d) {
        child<QCheckBox>(d, "CheckNoHeader")->setChecked(true);
        QTest::mouseClick(button(d, "BtnSort"), Qt::LeftButton);
    });
    EXPECT_EQ(lines(), (std::vector<std::string>{"a,2", "b,3", "c,1"}));
    // The selection follows its line: c,1 was selected at 0 and is now the last of three.
    EXPECT_EQ(w->selectedLine(), 2);
}

TEST_F(SortWindowTest, CancelEscAndASortThatMovesNothingLeaveTheDocumentAlone)
{
    openFresh("/d/s.csv", "h\r\nb\r\na\r\n");
    sortBy(1, [&](SortWindow &d) { QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton); });
    sortBy(1, [&](SortWindow &d) { QTest::keyClick(combo(d, "ComboKey1"), Qt::Key_Escape); });
    // Had either way of closing sorted, the lines would be h, a, b.
    EXPECT_EQ(lines(), (std::vector<std::string>{"h", "b", "a"}));
    EXPECT_FALSE(w->isModified());

    // Sorted once, a second sort by the same key moves no line and is no change.
    sortBy(1, [&](SortWindow &d) { QTest::mouseClick(button(d, "BtnSort"), Qt::LeftButton); });
    EXPECT_EQ(lines(), (std::vector<std::string>{"h", "a", "b"}));
    EXPECT_EQ(w->selectedLine(), 2);
    action("MenuUndo")->trigger();
    action("MenuRedo")->trigger();
    sortBy(1, [&](SortWindow &d) { QTest::mouseClick(button(d, "BtnSort"), Qt::LeftButton); });
    // A single undo must reach the file's order. If the sort that moved nothing had recorded a
    // step, this undo would take back only that one and leave h, a, b.
    action("MenuUndo")->trigger();
    EXPECT_EQ(lines(), (std::vector<std::string>{"h", "b", "a"}));
}

TEST_F(SortWindowTest, ItOpensWhereItWasClosed)
{
    openFresh("/d/s.csv", "h\r\nb\r\n");
    sortBy(0, [&](SortWindow &d) {
        d.move(40, 30);
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    // Cancel stores the position too; it is not tied to a sort.
    EXPECT_EQ(st().placementLeft[kWinSort], 40);
    EXPECT_EQ(st().placementTop[kWinSort], 30);
    QPoint at;
    sortBy(0, [&](SortWindow &d) { at = d.pos(); });
    EXPECT_EQ(at, QPoint(40, 30));
}

TEST_F(SortWindowTest, EachBoxIsNamedForAScreenReaderAfterItsKey)
{
    openFresh("/d/s.csv", "h,i\r\nb,1\r\n");
    QStringList names;
    sortBy(0, [&](SortWindow &d) {
        // The kind of box is the outer loop, so the names come as three keys, three orders, three
        // comparisons, as the joined text below expects.
        for (const char *box : {"ComboKey", "ComboOrder", "ComboCompare"})
            for (int k = 1; k <= 3; ++k) {
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(
                    combo(d, (box + std::to_string(k)).c_str()));
                ASSERT_NE(a, nullptr);
                names << a->text(QAccessible::Name);
            }
        QTest::keyClick(combo(d, "ComboKey1"), Qt::Key_Escape);
    });
    EXPECT_EQ(names.join(QStringLiteral(" | ")).toStdString(),
              "第１キー(1) | 第２キー(2) | 第３キー(3) | 第１キーの並び順 | 第２キーの並び順 | "
              "第３キーの並び順 | 第１キーの比べ方 | 第２キーの比べ方 | 第３キーの比べ方");
}

} // namespace
