#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/document.h"
#include "support/failing_allocations.h"

namespace {

using Lines = std::vector<std::string>;
using Place = EditHistory::Place;
using Kind = EditHistory::Change::Kind;

// A document over its own storage, loaded from lines, with what its listeners heard.
struct Loaded {
    TextLines storage;
    std::string path = "/data/a.csv";
    Document doc{storage, path};
    struct Heard {
        Kind kind;
        std::size_t from;
        std::size_t count;
        Lines put;
        Place then;
        Lines now;
    };
    std::vector<Heard> changes;
    std::vector<std::pair<bool, bool>> marks;

    explicit Loaded(const Lines &lines, LoadRecord record = {})
    {
        doc.takeLoad(TextLines(lines), std::move(record), FileStamp{1, 2, 3, 4, 5, 6, 7});
        doc.addChangeListener([this](const EditHistory::Change &c) {
            // Told after the change: the document already holds it, as the journal reads it.
            changes.push_back(
                {c.kind, c.from, c.count, c.put.toStrings(), c.then, doc.lines().toStrings()});
        });
        doc.setModifiedListener([this](bool on, bool flipped) { marks.emplace_back(on, flipped); });
    }
};

TEST(Document, ChangesAreStepsThatUndoAndRedoWithTheMarkAndTheListeners)
{
    Loaded d(Lines{"h", "a", "b"});
    EXPECT_FALSE(d.doc.isModified());
    EXPECT_FALSE(d.doc.canUndo());
    EXPECT_EQ(d.storage, (Lines{"h", "a", "b"}));

    ASSERT_TRUE(d.doc.apply(TextLines(Lines{"h", "A", "b"}), {1, false}, {1, true}));
    EXPECT_EQ(d.storage, (Lines{"h", "A", "b"}));
    EXPECT_TRUE(d.doc.isModified());
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_EQ(d.changes[0].kind, Kind::Recorded);
    EXPECT_EQ(d.changes[0].from, 1u);
    EXPECT_EQ(d.changes[0].count, 1u);
    EXPECT_EQ(d.changes[0].put, Lines{"A"});
    EXPECT_EQ(d.changes[0].then, (Place{1, true}));
    EXPECT_EQ(d.changes[0].now, (Lines{"h", "A", "b"}));
    EXPECT_EQ(d.marks, (std::vector<std::pair<bool, bool>>{{true, true}}));

    // The same lines again are no step, and the mark stays.
    ASSERT_TRUE(d.doc.apply(TextLines(d.storage), {1, true}, {1, true}));
    EXPECT_EQ(d.changes.size(), 1u);
    EXPECT_EQ(d.marks.back(), std::make_pair(true, false));

    EXPECT_EQ(d.doc.undo(), (Place{1, false}));
    EXPECT_EQ(d.storage, (Lines{"h", "a", "b"}));
    EXPECT_FALSE(d.doc.isModified());
    EXPECT_EQ(d.changes.back().kind, Kind::Undone);
    EXPECT_EQ(d.changes.back().now, (Lines{"h", "a", "b"}));
    EXPECT_EQ(d.marks.back(), std::make_pair(false, true));
    EXPECT_TRUE(d.doc.canRedo());

    EXPECT_EQ(d.doc.redo(), (Place{1, true}));
    EXPECT_EQ(d.storage, (Lines{"h", "A", "b"}));
    EXPECT_TRUE(d.doc.isModified());
    EXPECT_EQ(d.changes.back().kind, Kind::Redone);

    // A change that gives back the saved lines leaves nothing unsaved; one that leaves the
    // mark to its caller does not touch it.
    ASSERT_TRUE(d.doc.apply(TextLines(Lines{"h", "a", "b"}), {1, false}, {1, false}));
    EXPECT_FALSE(d.doc.isModified());
    const std::size_t marks = d.marks.size();
    ASSERT_TRUE(d.doc.apply(TextLines(Lines{"h"}), {0, false}, {0, false}, {}, false));
    EXPECT_EQ(d.marks.size(), marks);
    EXPECT_FALSE(d.doc.isModified());
    d.doc.markFromHistory();
    EXPECT_TRUE(d.doc.isModified());
}

TEST(Document, AChangeWithoutMemoryForItsStepIsRefusedWhole)
{
    Loaded d(Lines{"h", "a", "b", "c"});
    const Lines loaded = d.storage.toStrings();
    bool applied = false;
    long refusals = 0;
    for (long n = 0; !applied; ++n) {
        ASSERT_LT(n, 10000);
        TextLines after(Lines{"h", "x", "y", "c", "d"});
        {
            const failing_allocations::Scope failing(n);
            applied = d.doc.apply(std::move(after), {1, false}, {2, false});
        }
        if (!applied) {
            ++refusals;
            EXPECT_EQ(d.storage, loaded) << n;
            EXPECT_FALSE(d.doc.canUndo()) << n;
            EXPECT_FALSE(d.doc.isModified()) << n;
            EXPECT_TRUE(d.changes.empty()) << n;
            EXPECT_TRUE(d.marks.empty()) << n;
        }
    }
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(d.storage, (Lines{"h", "x", "y", "c", "d"}));
    EXPECT_TRUE(d.doc.isModified());
    EXPECT_EQ(d.changes.size(), 1u);
}

TEST(Document, ASaveTakesTheFileAsItNowIsAndKeepsTheLastLineUnendedWhileItStands)
{
    LoadRecord record;
    record.lineEnd = LineEnd::Lf;
    record.lastLineEnded = false;
    record.lastLine = "b";
    record.bytesDropped = true;
    Loaded d(Lines{"h", "b"}, std::move(record));
    EXPECT_TRUE(d.doc.bytesDropped());
    EXPECT_EQ(d.doc.lineEnd(), LineEnd::Lf);
    EXPECT_EQ(d.doc.savedLineEnds().style, LineEnd::Lf);
    EXPECT_FALSE(d.doc.savedLineEnds().afterLast);

    // Another last line is written with its end; the unended one back last is not.
    ASSERT_TRUE(d.doc.apply(TextLines(Lines{"h", "b", "c"}), {1, false}, {2, false}));
    EXPECT_TRUE(d.doc.savedLineEnds().afterLast);
    d.doc.undo();
    EXPECT_FALSE(d.doc.savedLineEnds().afterLast);

    // Saved with its unended last line: that stays so, and nothing is unsaved or dropped.
    d.doc.redo();
    d.doc.undo();
    d.doc.markSaved(FileStamp{1, 2, 4, 0, 0, 0, 0});
    EXPECT_FALSE(d.doc.bytesDropped());
    EXPECT_FALSE(d.doc.isModified());
    EXPECT_FALSE(d.doc.savedLineEnds().afterLast);
    ASSERT_TRUE(d.doc.stamp());
    EXPECT_EQ(d.doc.stamp()->size, 4);

    // Saved with another last line, the file's last line has an end from then on.
    d.doc.redo();
    EXPECT_TRUE(d.doc.isModified());
    d.doc.markSaved(FileStamp{1, 2, 6, 0, 0, 0, 0});
    EXPECT_FALSE(d.doc.isModified());
    d.doc.undo();
    EXPECT_TRUE(d.doc.isModified());
    EXPECT_TRUE(d.doc.savedLineEnds().afterLast);
    EXPECT_EQ(d.doc.savedLineEnds().style, LineEnd::Lf);

    // A new file written over it: CR LF from then on, no history, nothing unsaved.
    d.doc.takeNewFile(std::nullopt);
    EXPECT_EQ(d.doc.lineEnd(), LineEnd::CrLf);
    EXPECT_FALSE(d.doc.canUndo());
    EXPECT_FALSE(d.doc.isModified());
    EXPECT_FALSE(d.doc.stamp());
}

TEST(Document, ARebuildIsHeardByNoListener)
{
    Loaded d(Lines{"h", "a"});
    d.doc.rebuild([](const TextLines &lines, EditHistory &history) {
        TextLines next(lines);
        next.push_back("b");
        history.record(lines, {}, next, {1, false});
        return next;
    });
    EXPECT_EQ(d.storage, (Lines{"h", "a", "b"}));
    EXPECT_TRUE(d.changes.empty());
    ASSERT_TRUE(d.doc.canUndo());
    // The steps it recorded are the document's: an undo is heard again.
    d.doc.undo();
    EXPECT_EQ(d.storage, (Lines{"h", "a"}));
    ASSERT_EQ(d.changes.size(), 1u);
    EXPECT_EQ(d.changes[0].kind, Kind::Undone);
}

} // namespace
