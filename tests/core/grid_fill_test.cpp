// The grid fill over the document's lines, with and without the scans kept from the load.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/grid_fill.h"
#include "core/load_check.h"
#include "memory_source.h"
#include "recording_messages.h"
#include "support/file_bytes.h"

namespace {

using namespace std::string_literals;

using Bytes = MemorySource;

std::vector<std::string> rowOf(const GridTable &t, int row)
{
    std::vector<std::string> cells;
    for (int c = 1; c <= t.itemCount(row); ++c)
        cells.emplace_back(t.item(c, row));
    return cells;
}

struct Loaded {
    TextLines lines;
    LoadRecord record;
};

Loaded load(const std::string &bytes)
{
    Loaded l;
    Bytes src(bytes);
    RecordingMessages msgs;
    EXPECT_EQ(loadCheck(src, l.lines, ReadingMode::ReadToEnd, msgs, l.record),
              LoadOutcome::Success);
    return l;
}

TEST(GridFill, ALineChangedAfterTheLoadIsCheckedAgain)
{
    Loaded doc = load("a,b\r\n1,2\r\n3,4\r\n5,6\r\n");
    // As working windows write the document: a line replaced, one given other bytes of the
    // same length, one appended.
    doc.lines[1] = joined(33, "x");
    doc.lines[2] = "\",4";
    doc.lines.push_back("7," + std::string(129, 'z'));

    RecordingMessages msgs;
    const GridTable t = fillGridTable(doc.lines, "/f.csv", msgs, &doc.record.scans,
                                      doc.record.scans.lines());
    EXPECT_EQ(msgs.texts(),
              (std::vector<std::string>{
                  "   1 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r"}));
    EXPECT_TRUE(t.failed);
    // The line given other bytes opens a quote: its comma does not separate.
    EXPECT_EQ(rowOf(t, 3), (std::vector<std::string>{"\",4"}));
    EXPECT_EQ(rowOf(t, 4), (std::vector<std::string>{"5", "6"}));
    // The appended line was never loaded; after a failure its long last item ends nothing.
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(rowOf(t, 5), (std::vector<std::string>{"7", std::string(129, 'z')}));
    // The table shows what the fill saw, not the load's bytes.
    EXPECT_EQ(t.lines->line(2), "\",4");
}

TEST(GridFill, KeptScansGiveTheSameCellsAsAFreshCheck)
{
    const std::string bytes = "名前,\"住所,番地\", 備考 \r\n,,\r\na,\"b\"\"c\",d\r\n";
    Loaded doc = load(bytes);
    RecordingMessages quiet, fresh;
    const GridTable kept = fillGridTable(doc.lines, "/f.csv", quiet, &doc.record.scans,
                                         doc.record.scans.lines());
    const GridTable checked = fillGridTable(doc.lines, "/f.csv", fresh);
    ASSERT_EQ(kept.rowCount(), 4);
    ASSERT_EQ(checked.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(rowOf(kept, r), rowOf(checked, r)) << "row " << r;
    EXPECT_EQ(rowOf(kept, 0), (std::vector<std::string>{"名前", "\"住所,番地\"", " 備考 "}));
    EXPECT_EQ(kept.columns, 4);
    EXPECT_EQ(kept.fileName, "/f.csv");
    // Nothing changed: the load's own snapshot is shown, not a copy.
    EXPECT_EQ(kept.lines, doc.record.scans.lines());
    EXPECT_TRUE(quiet.boxes.empty());
}

TEST(GridFill, ALongItemInTheHeaderKeepsItsItemsInTheFixedRowOnly)
{
    const TextLines lines{"a," + std::string(129, 'h'), "1,2"};
    RecordingMessages msgs;
    const GridTable t = fillGridTable(lines, "/f.csv", msgs);
    EXPECT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(rowOf(t, 0), (std::vector<std::string>{"a", std::string(129, 'h')}));
    EXPECT_EQ(t.fileName, "");
}

TEST(LoadRecord, RemembersBytesTheDocumentCannotHold)
{
    const struct {
        const char *name;
        std::string bytes;
        bool dropped;
    } cases[] = {
        {"plain", "a,b\r\n1,2\r\n", false},
        {"nul cuts a line", "a,b\r\n1,2\0x\r\n"s, true},
        {"nul at the end of a line", "a,b\0\r\n"s, true},
        {"bytes behind ctrl+z",
         "a,b\r\n\x1a"
         "1,2\r\n",
         true},
        {"a lone ctrl+z ends the file", "a,b\r\n\x1a", false},
        {"bare lf is text", "a,b\nc\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes).record.bytesDropped, c.dropped);
    }
}

// The cells of a row in one walk are the cells one at a time, however many are asked for.
TEST(GridFill, RowItemsAreTheItemsOfTheRow)
{
    RecordingMessages msgs;
    const GridTable t = fillGridTable(
        TextLines{"h,i,j", "\"a,b\",,c", "1", "x,y,z,w", "\x96\xbc,\"\"\"q\""}, "/d/a.csv", msgs);
    std::string_view cells[8];
    for (int row = 0; row <= t.shownLines + 1; ++row) {
        for (int max = 0; max <= 5; ++max) {
            const int n = t.rowItems(row, cells, max);
            EXPECT_EQ(n, std::min(t.itemCount(row), max)) << row << " " << max;
            for (int c = 0; c < n; ++c)
                EXPECT_EQ(cells[c], t.item(c + 1, row)) << row << " " << max << " " << c;
        }
    }
}

} // namespace
