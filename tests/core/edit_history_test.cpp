#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/edit_history.h"

namespace {

using Place = EditHistory::Place;
using Lines = std::vector<std::string>;

TEST(EditHistory, UndoAndRedoGiveBackTheSameBytesAndPlaces)
{
    // Each change as the windows make it: one line rewritten, lines inserted, lines moved,
    // every line rewritten, lines removed.
    TextLines doc(Lines{"h", "a", "b", "c", "d"});
    const TextLines loaded = doc;
    std::vector<TextLines> versions{doc};
    const auto change = [&](auto edit) {
        edit(doc);
        versions.push_back(doc);
    };
    EditHistory history;
    int k = 0;
    const auto step = [&](auto edit) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): doc changes below
        const TextLines before = doc;
        change(edit);
        EXPECT_TRUE(history.record(before, Place{k, false}, doc, Place{k + 1, k % 2 == 0}));
        ++k;
    };
    step([](TextLines &d) { d[2] = "B"; });
    step([](TextLines &d) { d.insert(5, {"x", "y"}); });
    step([](TextLines &d) {
        const std::string moved(d[1]);
        d.erase(1);
        d.insert(3, {moved});
    });
    step([](TextLines &d) { d = Lines{"\"h\"", "\"1\""}; });
    step([](TextLines &d) { d.erase(0); });
    ASSERT_EQ(history.stepCount(), 5u);

    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(history.canUndo());
        EXPECT_EQ(history.undo(doc), (Place{i, false}));
        EXPECT_EQ(doc, versions[static_cast<std::size_t>(i)].toStrings()) << i;
    }
    EXPECT_FALSE(history.canUndo());
    // Back at the load the lines are the loaded views themselves, not copies of them.
    for (std::size_t i = 0; i < doc.size(); ++i)
        EXPECT_EQ(doc[i].data(), loaded[i].data());
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(history.canRedo());
        EXPECT_EQ(history.redo(doc), (Place{i, (i - 1) % 2 == 0}));
        EXPECT_EQ(doc, versions[static_cast<std::size_t>(i)].toStrings()) << i;
    }
    EXPECT_FALSE(history.canRedo());
}

TEST(EditHistory, TheSavedPointAndTheStepsUndoneBeforeANewChange)
{
    TextLines doc(Lines{"h", "a"});
    EditHistory history;
    EXPECT_TRUE(history.atSavedPoint());
    // A change that leaves every line as it was is no step.
    EXPECT_FALSE(history.record(doc, {}, TextLines(Lines{"h", "a"}), {}));

    const auto set = [&](std::size_t i, const char *text) {
        const TextLines before = doc;
        doc[i] = text;
        history.record(before, {}, doc, {});
    };
    set(1, "b");
    EXPECT_FALSE(history.atSavedPoint());
    history.markSaved();
    set(1, "c");
    EXPECT_FALSE(history.atSavedPoint());
    history.undo(doc);
    EXPECT_TRUE(history.atSavedPoint());
    history.undo(doc);
    EXPECT_FALSE(history.atSavedPoint());
    history.redo(doc);
    EXPECT_TRUE(history.atSavedPoint());

    // Undone to the load, then a new change: the saved state is gone for good, and so are
    // the steps that could have been redone.
    history.undo(doc);
    set(1, "z");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo(doc);
    EXPECT_EQ(doc, (Lines{"h", "a"}));
    EXPECT_FALSE(history.atSavedPoint());
    history.redo(doc);
    EXPECT_FALSE(history.atSavedPoint());

    history.reset();
    EXPECT_TRUE(history.atSavedPoint());
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, AStepKeepsOnlyTheLinesItChanged)
{
    std::vector<std::string> big;
    for (int i = 0; i < 1000; ++i)
        big.push_back(std::string(200, static_cast<char>('a' + i % 26)));
    TextLines doc(big);
    EditHistory history;
    const TextLines before = doc;
    doc[500] = "new";
    ASSERT_TRUE(history.record(before, {}, doc, {}));
    const TextLines after = doc;
    history.undo(doc);
    EXPECT_EQ(std::string(doc[500]), big[500]);
    // Every other line is the same view as before: nothing was copied.
    for (std::size_t i = 0; i < doc.size(); ++i)
        EXPECT_EQ(doc[i].data(), before[i].data()) << i;
    history.redo(doc);
    EXPECT_EQ(doc[500].data(), after[500].data());
    EXPECT_EQ(doc[499].data(), before[499].data());
}

} // namespace
