// The text a copy hands to other programs: grid cells as tab-separated values and whole lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/copy_text.h"
#include "recording_messages.h"

namespace {

using namespace std::string_literals;

struct CellsCase {
    const char *name;
    std::vector<std::string> lines; // line 0 is the header
    std::vector<int> rows;          // lines copied
    std::vector<int> items;         // items copied, from 0
    std::string tsv;
};

void PrintTo(const CellsCase &c, std::ostream *os)
{
    *os << c.name;
}

class CopyCells : public testing::TestWithParam<CellsCase> {};

TEST_P(CopyCells, GiveTheValuesOneRowALine)
{
    const CellsCase &c = GetParam();
    RecordingMessages msgs;
    const GridTable table = fillGridTable(TextLines(c.lines), "/d/a.csv", msgs);
    EXPECT_TRUE(msgs.boxes.empty());
    EXPECT_EQ(tabSeparatedCells(table, c.rows, c.items), c.tsv);
}

const std::vector<std::string> kPlain = {"h1,h2,h3", "a,b,c", "1,2,3"};

INSTANTIATE_TEST_SUITE_P(
    Table, CopyCells,
    testing::Values(
        CellsCase{"ARectangleRowByRow", kPlain, {1, 2}, {0, 1, 2}, "a\tb\tc\n1\t2\t3"},
        CellsCase{"OneCellHasNoLineEnd", kPlain, {2}, {1}, "2"},
        CellsCase{"ColumnsAndRowsApart", kPlain, {0, 2}, {0, 2}, "h1\th3\n1\t3"},
        CellsCase{"EnclosingQuotesTakenOff", {"h,i", "\"x,y\",\"z\""}, {1}, {0, 1}, "x,y\tz"},
        CellsCase{"DoubledQuotesMadeSingle",
                  {"h,i", "\"say \"\"hi\"\"\",q"},
                  {1},
                  {0, 1},
                  "say \"hi\"\tq"},
        // A quote inside an item that no quotes enclose is part of its value as it stands.
        CellsCase{"QuotesNotEnclosingStay", {"h,i", "a\"\"b,c"}, {1}, {0, 1}, "a\"\"b\tc"},
        CellsCase{"EmptyItemsGiveEmptyCells", {"h,i,j", "a,,\"\""}, {1}, {0, 1, 2}, "a\t\t"},
        CellsCase{"ShortLinesGiveEmptyCellsUpToTheRectangle",
                  {"h,i,j", "1", "4,5,6"},
                  {1, 2},
                  {1, 2},
                  "\t\n5\t6"},
        // A tab or a line feed in a value would part it into two cells or rows: such a value
        // is enclosed in quotes as spreadsheets read it, its own quotes doubled.
        CellsCase{"ATabInAnItemIsQuoted", {"h,i", "a\tb,c"}, {1}, {0, 1}, "\"a\tb\"\tc"},
        CellsCase{"ALineFeedInAnItemIsQuoted",
                  {"h,i", "\"a\nb\"\"x\",c"},
                  {1},
                  {0, 1},
                  "\"a\nb\"\"x\"\tc"},
        CellsCase{"AValueBeginningWithAQuoteIsQuoted",
                  {"h,i", "\"\"\"x\",c"},
                  {1},
                  {0, 1},
                  "\"\"\"x\"\tc"},
        // Bytes are not decoded here: a double-byte character and a byte that is no
        // character go through as they are (the clipboard's decoding leaves the latter out).
        CellsCase{"BytesGoThroughUnchanged",
                  {"h,i", "\x96\xbc\x91\x4f,a\x80"},
                  {1},
                  {0, 1},
                  "\x96\xbc\x91\x4f\ta\x80"},
        CellsCase{"NothingSelectedNothingCopied", kPlain, {}, {0}, ""}),
    [](const testing::TestParamInfo<CellsCase> &info) { return std::string(info.param.name); });

TEST(CopyLines, EachLineAsTheFileHoldsItWithALineFeed)
{
    const TextLines lines = {"h,i", "\"a,\"\"b\",c", "x\x80,y", "last"};
    EXPECT_EQ(wholeLines(lines, {1, 2}), "\"a,\"\"b\",c\nx\x80,y\n"s);
    EXPECT_EQ(wholeLines(lines, {0, 3}), "h,i\nlast\n");
    EXPECT_EQ(wholeLines(lines, {}), "");
}

TEST(CopyCell, ValueUnquotesOnlyAnEnclosedItemAndTheCellQuotesWhatWouldFallApart)
{
    EXPECT_EQ(itemValue("\"a\"\"b\""), "a\"b");
    EXPECT_EQ(itemValue("\"\""), "");
    EXPECT_EQ(itemValue("\""), "\"");
    EXPECT_EQ(itemValue("a\"\"b"), "a\"\"b");
    EXPECT_EQ(cellText("\"\"\"\""), "\"\"\"\""); // the value " begins with a quote
    EXPECT_EQ(cellText("\"a\r\""), "\"a\r\"");
    EXPECT_EQ(cellText("\"a\"\"\tb\""), "\"a\"\"\tb\"");
    EXPECT_EQ(cellText("\"a b\""), "a b");
}

} // namespace
