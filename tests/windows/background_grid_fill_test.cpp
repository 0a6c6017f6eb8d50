// The grid fill that runs on a thread of its own while the caption's short wait lets the
// caption be drawn: a document changed by a command during that wait is checked as it is
// after the wait, and the thread's table of the old lines is dropped.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/document_fixture.h"

namespace {

struct BackgroundGridFillTest : DocumentFixture {
    GridModel &grid() { return gridView()->gridModel(); }
    std::vector<std::string> row(int r)
    {
        std::vector<std::string> out;
        for (int c = 0; c < grid().gridColumnCount(); ++c)
            out.push_back(grid().cell(c, r));
        return out;
    }
};

std::string thirtyThreeItems()
{
    std::string many = "x";
    for (int i = 0; i < 32; ++i)
        many += ",x";
    return many;
}

TEST_F(BackgroundGridFillTest, LinesChangedDuringTheWaitAreCheckedAsTheyAreAfterIt)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n3,4\r\n");
    ASSERT_TRUE(fp.messages.shown.empty());
    // The first processing of events in the switch is the wait of the check's caption, with
    // the fill of the old lines already on its thread.
    bool changed = false;
    fp.events.duringEvents = [this, &changed] {
        if (changed)
            return;
        changed = true;
        w->state().FileLines[1] = "5,6";
        w->state().FileLines[2] = thirtyThreeItems();
    };
    fp.messages.expect({MsgAnswer::Abort});
    switchView();
    fp.events.duringEvents = nullptr;
    ASSERT_TRUE(changed);

    // The warning is the one the changed lines give; the old lines gave none.
    EXPECT_EQ(fp.messages.texts(),
              std::vector<std::string>{
                  "   2 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r"});
    EXPECT_EQ(grid().gridRowCount(), 4);
    EXPECT_EQ(row(2), (std::vector<std::string>{"1", "5", "6"}));
    EXPECT_EQ(grid().cell(1, 3), "x");
    EXPECT_TRUE(w->state().GridLoaded);
}

} // namespace
