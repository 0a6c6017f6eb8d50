#include <QAbstractListModel>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QTest>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/qt_file_dialogs.h"
#include "support/failing_allocations.h"
#include "support/sanitized.h"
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

// Processes events until every step has run (the steps come from timers).
void runSteps(const PrepareWhenIdle &prepare)
{
    while (!prepare.done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// While it lives, the process can map only bytes more of address space (ulimit -v).
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t more)
    {
        getrlimit(RLIMIT_AS, &m_old);
        std::ifstream status("/proc/self/status");
        std::string line;
        rlim_t mapped = 0;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                mapped = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
        rlimit tight = m_old;
        tight.rlim_cur = mapped + more;
        m_set = mapped > 0 && setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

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

// A step whose memory fails is left where it failed and the next steps run; a step that the
// address space has no room for is left out; the function given to run before each step runs
// before every one, left out or not.
TEST(PrepareWhenIdle, AStepWithoutMemoryIsLeftOutAndTheOthersRun)
{
    QWidget window;
    window.resize(200, 100);
    std::vector<std::string> ran;
    auto *prepare = new PrepareWhenIdle(window,
                                        {[&] {
                                             ran.push_back("first");
                                             const failing_allocations::Scope fail(0);
                                             ran.emplace_back(1000, 'x');
                                             ran.push_back("never");
                                         },
                                         [&] { ran.push_back("second"); }},
                                        [&] { ran.push_back("synced"); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    runSteps(*prepare);
    EXPECT_EQ(ran, (std::vector<std::string>{"synced", "first", "synced", "second"}));
}

TEST(PrepareWhenIdle, AStepIsLeftOutWhenTheAddressSpaceHasNoRoomForIt)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer's shadow memory leaves no address-space limit to set";
    QWidget window;
    window.resize(200, 100);
    std::vector<std::string> ran;
    ran.reserve(8);
    auto *prepare = new PrepareWhenIdle(window, {[&] { ran.push_back("step"); }},
                                        [&] { ran.push_back("synced"); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        const AddressSpaceLimit limit(PrepareWhenIdle::kRoomBytes / 4);
        ASSERT_TRUE(limit.set());
        runSteps(*prepare);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"synced"}));
}

// The file dialog built ahead: a failed allocation, or no room in the address space, leaves
// nothing built and throws nothing; the next preparation with memory builds it.
TEST(PrepareWhenIdle, TheFileDialogBuiltAheadGivesWayWhenMemoryIsShort)
{
    QWidget parent;
    QtFileDialogs dialogs;
    int synced = 0;
    dialogs.setBeforePreparing([&] { ++synced; });
    {
        const failing_allocations::Scope fail(0);
        EXPECT_NO_THROW(dialogs.prepare(&parent));
    }
    EXPECT_EQ(dialogs.prepared(), nullptr);
    if (!kSanitized) {
        const AddressSpaceLimit limit(QtFileDialogs::kPrepareRoomBytes / 4);
        ASSERT_TRUE(limit.set());
        dialogs.prepare(&parent);
        EXPECT_EQ(dialogs.prepared(), nullptr);
    }
    dialogs.prepare(&parent);
    ASSERT_NE(dialogs.prepared(), nullptr);
    EXPECT_EQ(dialogs.prepared()->parentWidget(), &parent);
    EXPECT_EQ(synced, kSanitized ? 2 : 3);
}
