#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/edit_history.h"
#include "support/failing_allocations.h"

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

    // Undone to the load, then a new change: the steps that could have been redone are gone.
    history.undo(doc);
    set(1, "z");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.stepCount(), 1u);
    history.undo(doc);
    EXPECT_EQ(doc, (Lines{"h", "a"}));
    EXPECT_FALSE(history.atSavedPoint());
    history.redo(doc);
    EXPECT_FALSE(history.atSavedPoint());
    // Its lines are kept aside, so that a change back to them is known as one.
    set(1, "b");
    EXPECT_TRUE(history.atSavedPoint());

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

namespace {

// A document of n lines of 250 bytes, each line made of c and its number.
Lines lines(std::size_t n, char c)
{
    Lines out;
    for (std::size_t i = 0; i < n; ++i) {
        std::string l = std::to_string(i) + ",";
        l.resize(250, c);
        out.push_back(l);
    }
    return out;
}

// Each line enclosed in quotes, or taken out of them again: new bytes each time, as a
// conversion writes them.
Lines quoted(const TextLines &doc)
{
    Lines out;
    for (std::string_view l : doc)
        out.push_back("\"" + std::string(l) + "\"");
    return out;
}
Lines unquoted(const TextLines &doc)
{
    Lines out;
    for (std::string_view l : doc)
        out.emplace_back(l.substr(1, l.size() - 2));
    return out;
}

// A change of the whole document, recorded.
void convert(EditHistory &history, TextLines &doc, const Lines &to)
{
    const TextLines before = doc;
    doc = TextLines(to);
    ASSERT_TRUE(history.record(before, {}, doc, {}));
}

TEST(EditHistory, TheDocumentBackAtTheSavedBytesIsNotChanged)
{
    // Each row: the changes after the save, and whether the document then holds the saved
    // bytes again. Only the lines a step touched are compared.
    struct Case {
        const char *name;
        std::vector<std::vector<std::pair<std::size_t, const char *>>> steps;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"one line and back", {{{1, "9"}}, {{1, "1"}}}, true},
        {"two lines, back one by one", {{{1, "9"}, {3, "x"}}, {{3, "3"}}, {{1, "1"}}}, true},
        {"back but for one", {{{1, "9"}, {3, "x"}}, {{1, "1"}}}, false},
        {"another line", {{{1, "9"}}, {{2, "9"}}}, false},
        {"the same bytes elsewhere", {{{1, "2"}}, {{2, "1"}}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextLines doc(Lines{"h", "1", "2", "3"});
        EditHistory history;
        const auto change = [&](const std::vector<std::pair<std::size_t, const char *>> &sets) {
            const TextLines before = doc;
            for (const auto &[i, text] : sets)
                doc[i] = text;
            history.record(before, {}, doc, {});
        };
        change({{2, "z"}});
        history.markSaved();
        for (const auto &step : c.steps)
            change(step);
        EXPECT_EQ(history.atSavedPoint(), c.saved);
        // Undone step by step, the document passes the saved point once more.
        bool passed = false;
        while (history.canUndo()) {
            history.undo(doc);
            passed = passed || history.atSavedPoint();
            if (history.atSavedPoint()) {
                EXPECT_EQ(doc, (Lines{"h", "1", "z", "3"}));
            }
        }
        EXPECT_TRUE(passed);
        EXPECT_FALSE(history.atSavedPoint()); // the loaded lines were not the saved ones
        while (history.canRedo())
            history.redo(doc);
        EXPECT_EQ(history.atSavedPoint(), c.saved);
    }

    // Quotes added and taken away again: every line has new bytes, the same as the saved.
    TextLines doc(lines(100, 'a'));
    EditHistory history;
    convert(history, doc, quoted(doc));
    EXPECT_FALSE(history.atSavedPoint());
    convert(history, doc, unquoted(doc));
    EXPECT_TRUE(history.atSavedPoint());
    // Lines added and removed again.
    const TextLines before = doc;
    doc.insert(50, {"x", "y"});
    history.record(before, {}, doc, {});
    EXPECT_FALSE(history.atSavedPoint());
    const TextLines with = doc;
    doc.erase(50);
    doc.erase(50);
    history.record(with, {}, doc, {});
    EXPECT_TRUE(history.atSavedPoint());
}

TEST(EditHistory, KeepsAtMostItsStepsTheOldestGoingFirst)
{
    TextLines doc(Lines{"h", "0"});
    EditHistory history;
    for (int i = 1; i <= 150; ++i) {
        const TextLines before = doc;
        doc[1] = std::to_string(i);
        history.record(before, {i - 1, false}, doc, {i, false});
    }
    EXPECT_EQ(history.stepCount(), EditHistory::kMaxSteps);
    int undone = 0;
    while (history.canUndo()) {
        EXPECT_EQ(history.undo(doc), (EditHistory::Place{149 - undone, false}));
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(doc, (Lines{"h", "50"}));
    // The saved point (the load) went with the oldest steps: nothing is at it any more.
    EXPECT_FALSE(history.atSavedPoint());
}

TEST(EditHistory, KeepsAtMostItsBytesOfLinesTheDocumentDoesNotHold)
{
    // Each conversion gives every line of the largest document new bytes of its own: 2.5 MB
    // a step, so that the budget holds about 25 of them.
    const std::size_t n = 10000;
    TextLines doc(lines(n, 'a'));
    EditHistory history;
    std::vector<char> marks;
    for (int i = 0; i < 40; ++i) {
        const char mark = static_cast<char>('b' + i);
        marks.push_back(mark);
        convert(history, doc, lines(n, mark));
        EXPECT_LE(history.heldBytes(), EditHistory::kMaxBytes) << i;
    }
    EXPECT_GE(history.stepCount(), 20u);
    EXPECT_LT(history.stepCount(), 40u);
    // Every step still held gives its lines back.
    const std::size_t kept = history.stepCount();
    for (std::size_t k = 0; k < kept; ++k) {
        history.undo(doc);
        const char expected = static_cast<char>('b' + 40 - 2 - static_cast<int>(k));
        ASSERT_EQ(std::string(doc[n - 1]), lines(n, k + 1 == 40 ? 'a' : expected)[n - 1]) << k;
    }
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, ConversionsBackAndForthHoldEachVersionOnce)
{
    const std::size_t n = 10000;
    TextLines doc(lines(n, 'a'));
    const std::size_t version = doc.byteCount();
    EditHistory history;
    std::size_t steady = 0;
    for (int i = 0; i < 500; ++i) {
        convert(history, doc, i % 2 == 0 ? quoted(doc) : unquoted(doc));
        if (i == 199)
            steady = history.heldBytes();
    }
    EXPECT_EQ(history.stepCount(), EditHistory::kMaxSteps);
    // Three hundred conversions more cost nothing: the steps share their runs.
    EXPECT_EQ(history.heldBytes(), steady);
    // The quoted and the plain lines, each held once (in blocks of their own size or a bit
    // more), whatever the number of conversions.
    EXPECT_LE(history.heldBytes(), 3 * version) << history.heldBytes();
    EXPECT_TRUE(history.atSavedPoint());
    for (int k = 0; k < 100; ++k) {
        history.undo(doc);
        ASSERT_EQ(doc[7][0] == '"', k % 2 == 0) << k;
        EXPECT_EQ(history.atSavedPoint(), k % 2 == 1) << k;
    }
    EXPECT_FALSE(history.canUndo());
}

TEST(EditHistory, AStepWithoutMemoryLeavesTheHistoryAndTheDocumentAsTheyWere)
{
    // Every allocation of a record, an undo and a redo made to fail in turn: each either
    // happens whole or throws std::bad_alloc and leaves everything as it was.
    TextLines doc(lines(50, 'a'));
    EditHistory history;
    convert(history, doc, quoted(doc));
    history.markSaved();
    const Lines saved = doc.toStrings();
    TextLines next(unquoted(doc));
    bool recorded = false;
    long failures = 0;
    for (long n = 0; !recorded; ++n) {
        ASSERT_LT(n, 10000);
        try {
            const failing_allocations::Scope failing(n);
            recorded = history.record(doc, {}, next, {});
        } catch (const std::bad_alloc &) {
            ++failures;
            EXPECT_EQ(history.stepCount(), 1u) << n;
            EXPECT_TRUE(history.atSavedPoint()) << n;
            EXPECT_FALSE(history.canRedo()) << n;
        }
    }
    EXPECT_GT(failures, 3);
    doc = next;
    EXPECT_EQ(history.stepCount(), 2u);
    EXPECT_FALSE(history.atSavedPoint());
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back);
        const Lines was = doc.toStrings();
        bool done = false;
        for (long n = 0; !done; ++n) {
            ASSERT_LT(n, 10000);
            try {
                const failing_allocations::Scope failing(n);
                back ? history.undo(doc) : history.redo(doc);
                done = true;
            } catch (const std::bad_alloc &) {
                EXPECT_EQ(doc, was) << n;
                EXPECT_EQ(history.canRedo(), !back) << n;
            }
        }
        EXPECT_EQ(doc, back ? saved : unquoted(TextLines(saved)));
        EXPECT_EQ(history.atSavedPoint(), back);
    }
}

} // namespace
