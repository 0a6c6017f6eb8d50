#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/line_list_view.h"
#include "ui/prepare_when_idle.h"
#include "ui/window_common.h"

namespace {

// Ten thousand rows of text; which rows were asked for their text.
class CountingLines : public QAbstractListModel {
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 10000;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        asked.insert(index.row());
        return QString::fromUtf8("%1,東京都千代田区,ﾃｽﾄ").arg(index.row());
    }
    mutable std::set<int> asked;
};

// Paints that reach a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// list set up as the program's line lists over lines, on the screen.
bool shownLineList(QListView &list, CountingLines &lines)
{
    setUpLineList(list, &lines, new QStyledItemDelegate(&list), 19);
    list.resize(300, 200);
    list.show();
    return QTest::qWaitForWindowExposed(&list);
}

} // namespace

// Nothing runs before the watched widget is painted; then every step runs once, in order, each
// from its own pass of the event loop, so that what arrives between two steps is handled
// between them.
TEST(PrepareWhenIdle, StepsRunOneAtATimeAfterTheFirstPaint)
{
    QWidget window;
    window.resize(200, 100);
    std::vector<std::string> ran;
    // A call the first step queues is handled before the second step runs.
    auto *prepare = new PrepareWhenIdle(
        window, {[&] {
                     ran.push_back("first");
                     QMetaObject::invokeMethod(
                         &window, [&] { ran.push_back("between"); }, Qt::QueuedConnection);
                 },
                 [&] { ran.push_back("second"); }, [&] { ran.push_back("third"); }});
    QTest::qWait(PrepareWhenIdle::kFirstStepAfterMs * 3);
    EXPECT_TRUE(ran.empty()); // not shown, not painted
    EXPECT_FALSE(prepare->done());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int tries = 0; tries < 100 && !prepare->done(); ++tries)
        QTest::qWait(5);
    QApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "between", "second", "third"}));
    // A later paint runs nothing again.
    window.update();
    QTest::qWait(PrepareWhenIdle::kFirstStepAfterMs * 2);
    EXPECT_EQ(ran.size(), 4u);
}

// Drawing the rows a list shows ahead reads the rows in sight only, not the whole document.
TEST(PrepareWhenIdle, RowsDrawnAheadAreTheRowsInSight)
{
    CountingLines lines;
    QListView list;
    ASSERT_TRUE(shownLineList(list, lines));
    list.scrollTo(lines.index(5000));
    QApplication::processEvents();
    const QModelIndex top = list.indexAt(QPoint(0, 0));
    ASSERT_TRUE(top.isValid());
    lines.asked.clear();

    drawShownRowsAhead(list, 13);
    ASSERT_FALSE(lines.asked.empty());
    EXPECT_EQ(*lines.asked.begin(), top.row());
    EXPECT_LT(lines.asked.size(), 30u);
    for (int row : lines.asked)
        EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(lines.index(row)))) << row;
}

// A line list is not repainted when its window becomes active or inactive while its look is
// the same in both; with a palette that differs between the two, it is.
TEST(PrepareWhenIdle, ListKeepsItsPaintAtActivationWhenItLooksTheSame)
{
    CountingLines lines;
    QListView list;
    ASSERT_TRUE(shownLineList(list, lines));
    QApplication::processEvents();
    PaintCounter counter;
    list.viewport()->installEventFilter(&counter);

    ASSERT_TRUE(list.palette().isEqual(QPalette::Active, QPalette::Inactive));
    for (QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        QEvent event(type);
        QApplication::sendEvent(list.viewport(), &event);
    }
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);

    QPalette palette = list.palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
    list.setPalette(palette);
    QTest::qWait(50);
    counter.paints = 0;
    QEvent event(QEvent::WindowDeactivate);
    QApplication::sendEvent(list.viewport(), &event);
    for (int tries = 0; tries < 20 && counter.paints == 0; ++tries)
        QTest::qWait(10);
    EXPECT_GT(counter.paints, 0);
}
