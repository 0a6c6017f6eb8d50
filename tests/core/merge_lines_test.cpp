// The merge of another file into the document, the reading of that file, and the header
// line of a new file.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/load_check.h"
#include "core/merge_lines.h"
#include "core/new_file.h"
#include "memory_source.h"
#include "recording_messages.h"
#include "support/message_texts.h"

namespace {

// Each line holds its own index as text, so an expected list shows at a glance where every old
// line went.
TextLines numbered(int n)
{
    TextLines v;
    for (int i = 0; i < n; ++i)
        v.push_back(std::to_string(i));
    return v;
}

// current and expectedCurrent are indexes from 0, with -1 for no current line.
struct MergeCase {
    const char *name;
    int docLines;
    int current;
    MergeSide side;
    std::vector<std::string> expected;
    int expectedCurrent;
};

void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, InsertsTheOtherFileWholeAndMovesTheCurrentLine)
{
    const MergeCase &c = GetParam();
    TextLines doc = numbered(c.docLines);
    // mergeLines changes the current line through a 16-bit variable, so the table's int is
    // narrowed first; indexes within the limit of 10000 lines fit in it.
    std::int16_t current = static_cast<std::int16_t>(c.current);
    RecordingMessages msgs;
    ASSERT_TRUE(mergeLines(doc, {"H", "a", "b"}, current, c.side, msgs));
    EXPECT_EQ(doc, c.expected);
    EXPECT_EQ(current, c.expectedCurrent);
    EXPECT_TRUE(msgs.boxes.empty());
}

const MergeCase kMerges[] = {
    {"BeforeLine5",
     10,
     5,
     MergeSide::BeforeCurrent,
     {"0", "1", "2", "3", "4", "H", "a", "b", "5", "6", "7", "8", "9"},
     8},
    {"AfterLine5",
     10,
     5,
     MergeSide::AfterCurrent,
     {"0", "1", "2", "3", "4", "5", "H", "a", "b", "6", "7", "8", "9"},
     5},
    {"BeforeTheHeader", 3, 0, MergeSide::BeforeCurrent, {"H", "a", "b", "0", "1", "2"}, 3},
    {"AfterTheLastLine", 3, 2, MergeSide::AfterCurrent, {"0", "1", "2", "H", "a", "b"}, 2},
    // No selected line: nothing is done to a line that does not exist; the other file goes
    // to the start and its first line becomes current.
    {"NoCurrentLineBefore", 3, -1, MergeSide::BeforeCurrent, {"H", "a", "b", "0", "1", "2"}, 0},
    {"NoCurrentLineAfter", 3, -1, MergeSide::AfterCurrent, {"H", "a", "b", "0", "1", "2"}, 0},
    {"EmptyDocument", 0, -1, MergeSide::AfterCurrent, {"H", "a", "b"}, 0},
    {"CurrentPastTheEnd", 2, 7, MergeSide::AfterCurrent, {"H", "a", "b", "0", "1"}, 0},
};

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Merges, MergeTable, ::testing::ValuesIn(kMerges),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MergeLines, AnEmptyOtherFileLeavesTheLinesAndSetsTheCurrentLineAsUsual)
{
    TextLines doc = numbered(4);
    std::int16_t current = 2;
    RecordingMessages msgs;
    // The usual rule with nothing inserted: 2 + 0 = 2.
    ASSERT_TRUE(mergeLines(doc, {}, current, MergeSide::BeforeCurrent, msgs));
    EXPECT_EQ(doc, numbered(4));
    EXPECT_EQ(current, 2);

    // With both sides empty there is no first line that could become current, so -1 must stay.
    TextLines none;
    current = -1;
    ASSERT_TRUE(mergeLines(none, {}, current, MergeSide::AfterCurrent, msgs));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(current, -1);
}

TEST(MergeLines, MoreThan10000LinesAreRefusedWithNothingChanged)
{
    // 9000 + 1001 is one line over the limit, while the 9000 + 1000 further down meet it exactly.
    // The copy doc9000 is kept untouched for the comparison after each refusal.
    const TextLines doc9000 = numbered(9000);
    for (MergeSide side : {MergeSide::BeforeCurrent, MergeSide::AfterCurrent}) {
        TextLines doc = doc9000;
        std::int16_t current = 17;
        RecordingMessages msgs;
        EXPECT_FALSE(mergeLines(doc, numbered(1001), current, side, msgs));
        EXPECT_EQ(doc, doc9000);
        // The current line must stay as well: the total is tested before anything is moved.
        EXPECT_EQ(current, 17);
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kLineCountFull});
        EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);
        EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Abort);
    }
    TextLines doc = doc9000;
    std::int16_t current = 17;
    RecordingMessages msgs;
    EXPECT_TRUE(mergeLines(doc, numbered(1000), current, MergeSide::AfterCurrent, msgs));
    EXPECT_EQ(doc.size(), 10000u);
}

// ---- reading the other file --------------------------------------------------------------

using Bytes = MemorySource;

// Reads as the merge does: to the end of the file, with only the length test of the last item
// turned off. The other checks of loadCheck still apply.
LoadOutcome readForMerge(const std::string &bytes, TextLines &lines, RecordingMessages &msgs)
{
    Bytes src(bytes);
    LoadOptions merge;
    merge.testLastItemLength = false;
    return loadCheck(src, lines, ReadingMode::ReadToEnd, msgs, merge);
}

TEST(MergeRead, ALastItemOfAnyLengthLoadsButNoOtherItemDoes)
{
    // One byte over the item limit. In the second file the long item stands alone on its line, so
    // it is the last item and the first at once.
    const std::string long129(129, 'q');
    for (const std::string &file : {"a,b\r\nc," + long129 + "\r\n", "a\r\n" + long129 + "\r\n"}) {
        TextLines lines;
        RecordingMessages msgs;
        EXPECT_EQ(readForMerge(file, lines, msgs), LoadOutcome::Success);
        EXPECT_EQ(lines.size(), 2u);
        EXPECT_TRUE(msgs.boxes.empty());
    }

    // The main window's open still refuses the same last item.
    {
        Bytes src("a," + long129 + "\r\n");
        TextLines lines;
        RecordingMessages msgs;
        EXPECT_EQ(loadCheck(src, lines, ReadingMode::ReadToEnd, msgs), LoadOutcome::CheckFailed);
        ASSERT_EQ(msgs.boxes.size(), 1u);
    }

    TextLines lines;
    RecordingMessages msgs;
    EXPECT_EQ(readForMerge(long129 + ",b\r\n", lines, msgs), LoadOutcome::CheckFailed);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.texts()[0].rfind("   0 行目の，1 項目の文字数が１２８文字以上です。", 0), 0u);
}

TEST(MergeRead, ItemCountsAreComparedWithTheOtherFilesOwnFirstLine)
{
    TextLines lines;
    RecordingMessages msgs;
    msgs.answers.push_back(MsgAnswer::Yes);
    EXPECT_EQ(readForMerge("h1,h2,h3\r\n1,2,3\r\n1,2,3,4\r\n", lines, msgs), LoadOutcome::Success);
    EXPECT_EQ(lines.size(), 3u);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    const std::string q = msgs.texts()[0];
    // The start of the text and the two counts are looked for separately; the wording between them
    // is not compared.
    EXPECT_EQ(q.rfind("   2 行目の項目の個数が違います。", 0), 0u);
    EXPECT_NE(q.find("先頭行は 3 項目です。指定行は 4 項目です。"), std::string::npos);
    EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::YesAbort);
}

TEST(MergeRead, TenThousandLinesLoadAndOneMoreDoesNot)
{
    // One item on each line, so the number of lines is the only limit these files come near.
    std::string file;
    for (int i = 0; i < 10000; ++i)
        file += "x\r\n";
    TextLines lines;
    RecordingMessages msgs;
    EXPECT_EQ(readForMerge(file, lines, msgs), LoadOutcome::Success);
    EXPECT_EQ(lines.size(), 10000u);

    // Emptied because the second load is given the same list, which still holds 10000 lines.
    lines.clear();
    RecordingMessages refused;
    EXPECT_EQ(readForMerge(file + "x\r\n", lines, refused), LoadOutcome::CheckFailed);
    EXPECT_EQ(refused.texts(), std::vector<std::string>{texts::kInputLineCountFull});
}

// ---- the header line of a new file ---------------------------------------------------------

TEST(NewFileHeader, NamesUpToTheFirstEmptyOneJoinedAsTyped)
{
    // The first empty name ends the header, so "TEL" behind it is dropped and an empty first name
    // gives an empty line. Names are joined without quoting: "A,B" goes in as it is, and its comma
    // then divides items like the others. The 64 names of one byte with 63 commas make 127 bytes.
    EXPECT_EQ(joinHeaderNames({"ID", "NAME", "", "TEL"}), "ID,NAME");
    EXPECT_EQ(joinHeaderNames({"A,B", "\"C\"", ""}), "A,B,\"C\"");
    EXPECT_EQ(joinHeaderNames({"", "X"}), "");
    EXPECT_EQ(joinHeaderNames(std::vector<std::string>(64, "a")).size(), 127u);
}

TEST(NewFileHeader, OnlyAPathWithoutAnyPointAsksForTheExtension)
{
    // The whole path is searched, not just the file name, so a point in a directory such as MY.DIR
    // or .hidden is enough for false.
    EXPECT_TRUE(pathHasNoDot("/home/u/NEW"));
    EXPECT_FALSE(pathHasNoDot("/home/u/MY.DIR/NEW"));
    EXPECT_FALSE(pathHasNoDot("/home/u/new.txt"));
    EXPECT_FALSE(pathHasNoDot("/home/u/.hidden/NEW"));
}

} // namespace
