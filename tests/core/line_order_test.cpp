// The line order editor's work on its copy of the lines: moves, cut, copy, delete, paste,
// empty lines, the 10000-line limit, and what save and cancel do to the document.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "core/line_order.h"
#include "recording_messages.h"
#include "support/message_texts.h"
#include "support/taken_state.h"

namespace {

using Lines = std::vector<std::string>;

// Joins n copies of "i" with commas, so items(3) is "i,i,i". The first item is in place before the
// loop, so an n of 0 or 1 also gives "i". items(33) has 32 separators, one item more than a line
// may hold.
std::string items(int n)
{
    std::string line = "i";
    for (int k = 2; k <= n; ++k)
        line += ",i";
    return line;
}

// Remembers what a view over the list was told, in order.
struct RecordingEdits : ListEdits {
    // One flat log for all callbacks, so a test can compare the order of the calls too, such as a
    // begin followed by its end.
    std::vector<std::string> calls;
    void beginInsert(int row) override { calls.push_back("insert " + std::to_string(row)); }
    void endInsert() override { calls.push_back("inserted"); }
    void beginRemove(int row) override { calls.push_back("remove " + std::to_string(row)); }
    void endRemove() override { calls.push_back("removed"); }
    // The rows are written in the order they arrive, not sorted: a move up from row 5000 is logged
    // as "exchange 5000 4999".
    void exchanged(int a, int b) override
    {
        calls.push_back("exchange " + std::to_string(a) + " " + std::to_string(b));
    }
    // Both ends are inclusive, so 4000 lines put in at the top read "insert 0..3999". The dots
    // tell this call from the single-row one that uses the same word; a block of one row still
    // reads "4999..4999".
    void beginInsertBlock(int first, int last) override
    {
        calls.push_back("insert " + std::to_string(first) + ".." + std::to_string(last));
    }
    void beginRemoveBlock(int first, int last) override
    {
        calls.push_back("remove " + std::to_string(first) + ".." + std::to_string(last));
    }
    void changed(int first, int last) override
    {
        calls.push_back("changed " + std::to_string(first) + ".." + std::to_string(last));
    }
};

// The single selected line is the block of one, with a buffer of one line.
bool cutOne(Lines &l, int &s, std::string &buffer, ListEdits &edits)
{
    // A selection of -1 becomes the block {-1, -1}, which the block call turns down, so no check
    // of s is needed here.
    LineBlock b{s, s};
    Lines held;
    const bool done = blockCut(l, b, held, edits);
    // Selection and buffer are taken over only on success, so after a refused cut the caller still
    // has its old values to compare. at(0) throws if the cut reports success but leaves the buffer
    // empty.
    if (done) {
        s = b.first;
        buffer = held.at(0);
    }
    return done;
}

// The selection comes in by value because a copy has no new row to report, and there is no
// ListEdits because the list stays as it is.
bool copyOne(const Lines &l, int s, std::string &buffer)
{
    Lines held;
    if (!blockCopy(l, LineBlock{s, s}, held))
        return false;
    buffer = held.at(0);
    return true;
}

bool pasteOne(Lines &l, int &s, Side side, const std::string &buffer, Messages &msgs,
              ListEdits &edits)
{
    LineBlock b{s, s};
    const bool done = blockPaste(l, b, side, Lines{buffer}, msgs, edits);
    s = b.first;
    return done;
}

// Takes no buffer, which is how the table can show that a delete leaves the held text alone.
bool deleteOne(Lines &l, int &s, ListEdits &edits)
{
    LineBlock b{s, s};
    const bool done = blockDelete(l, b, edits);
    if (done)
        s = b.first;
    return done;
}

// One operation of the editor on a list with a selection; the buffer is what a paste uses.
using Op = std::function<bool(Lines &, int &, std::string &, Messages &)>;

// The list, selection and operation to run, followed by what must be found afterwards. The
// buffer's starting text is not a field: the test sets it to "held" for each case.
struct OpCase {
    const char *name;
    Lines before;
    // Index of the selected line, from 0; -1 means that none is selected.
    int s;
    Op op;
    Lines after;
    int selectedAfter;
    // The operation's return value: false when it was refused and the list, selection and buffer
    // must be as before.
    bool done;
    std::string bufferAfter;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the bytes of the struct.
void PrintTo(const OpCase &c, std::ostream *os)
{
    *os << c.name;
}

// A move needs neither buffer nor messages; those parameters stay unnamed and are there so that it
// fits Op. noListEdits() takes the place of a view, as these cases look at the resulting list and
// not at the notifications.
const Op up = [](Lines &l, int &s, std::string &, Messages &) {
    return entryUp(l, s, noListEdits());
};
const Op down = [](Lines &l, int &s, std::string &, Messages &) {
    return entryDown(l, s, noListEdits());
};
const Op cut = [](Lines &l, int &s, std::string &b, Messages &) {
    return cutOne(l, s, b, noListEdits());
};
const Op copy = [](Lines &l, int &s, std::string &b, Messages &) { return copyOne(l, s, b); };
const Op del = [](Lines &l, int &s, std::string &, Messages &) {
    return deleteOne(l, s, noListEdits());
};
// side is captured by value because the lambda is kept in a table entry and runs after this
// function has returned; a captured reference would dangle.
Op paste(Side side)
{
    return [side](Lines &l, int &s, std::string &b, Messages &m) {
        return pasteOne(l, s, side, b, m, noListEdits());
    };
}
// The buffer is ignored: the new line gets its shape from the selected line, not from held text.
Op add(Side side)
{
    return [side](Lines &l, int &s, std::string &, Messages &m) {
        return lineAdd(l, s, side, m, noListEdits());
    };
}

// Three different lines, so any exchange or shift among them changes the comparison. Cases copy
// the list, and a case that must do nothing names it both as before and as after.
const Lines abc = {"A,B,C", "1,2,3", "4,5,6"};

class LineOrderOps : public testing::TestWithParam<OpCase> {};

// Runs one operation on copies of the case's list and selection, since the parameter itself is
// const and must stay intact for the comparisons.
TEST_P(LineOrderOps, ListSelectionAndBuffer)
{
    const OpCase &c = GetParam();
    RecordingMessages msgs;
    Lines lines = c.before;
    int s = c.s;
    // No list in the table starts with a line of this text, so an untouched buffer can be told
    // from one that a cut or copy has filled.
    std::string buffer = "held";
    EXPECT_EQ(c.op(lines, s, buffer, msgs), c.done);
    EXPECT_EQ(lines, c.after);
    EXPECT_EQ(s, c.selectedAfter);
    EXPECT_EQ(buffer, c.bufferAfter);
    // The refusals in this table, such as a move past an end or a cut of the only line, are
    // silent. Those that show a warning have tests of their own below.
    EXPECT_TRUE(msgs.boxes.empty());
}

// A cut keeps the index, which then names the line that moved up, unless the last line went:
// cutting row 2 of three selects row 1. Inserting before the selection raises it by one, inserting
// after leaves it. An added line repeats the separators of the selected one: "1,2,3" gives ",,",
// while "x,y" in quotes followed by ,z gives "," because the quoted comma does not count. With no
// separator the new line is "@", since an empty line would otherwise be the result.
INSTANTIATE_TEST_SUITE_P(
    Table, LineOrderOps,
    testing::Values(
        OpCase{"UpKeepsTheMovedLineSelected",
               abc,
               2,
               up,
               {"A,B,C", "4,5,6", "1,2,3"},
               1,
               true,
               "held"},
        OpCase{"UpAgainGoesAboveTheHeader",
               {"A,B,C", "4,5,6", "1,2,3"},
               1,
               up,
               {"4,5,6", "A,B,C", "1,2,3"},
               0,
               true,
               "held"},
        OpCase{"UpOnTheFirstLineDoesNothing", abc, 0, up, abc, 0, false, "held"},
        OpCase{"DownOnTheLastLineDoesNothing", abc, 2, down, abc, 2, false, "held"},
        OpCase{"DownKeepsTheMovedLineSelected",
               abc,
               0,
               down,
               {"1,2,3", "A,B,C", "4,5,6"},
               1,
               true,
               "held"},
        OpCase{"NoMoveOnASingleLine", {"only"}, 0, down, {"only"}, 0, false, "held"},
        OpCase{
            "CutTheLastLineSelectsTheOneAbove", abc, 2, cut, {"A,B,C", "1,2,3"}, 1, true, "4,5,6"},
        OpCase{"CutAMiddleLineSelectsTheOneThatMovedUp",
               abc,
               1,
               cut,
               {"A,B,C", "4,5,6"},
               1,
               true,
               "1,2,3"},
        OpCase{"CutTheFirstOfTwoSelectsTheOneLeft", {"a", "b"}, 0, cut, {"b"}, 0, true, "a"},
        OpCase{"CutTheLastOfTwoSelectsTheOneLeft", {"a", "b"}, 1, cut, {"a"}, 0, true, "b"},
        OpCase{"CutOfTheOnlyLineDoesNothing", {"only"}, 0, cut, {"only"}, 0, false, "held"},
        OpCase{"DeleteLeavesTheBufferAlone", abc, 2, del, {"A,B,C", "1,2,3"}, 1, true, "held"},
        OpCase{"DeleteOfTheOnlyLineDoesNothing", {"only"}, 0, del, {"only"}, 0, false, "held"},
        OpCase{"CopyKeepsTheSelection", abc, 1, copy, abc, 1, true, "1,2,3"},
        OpCase{"CopyOfTheOnlyLineWorks", {"only"}, 0, copy, {"only"}, 0, true, "only"},
        OpCase{"PasteBeforeKeepsTheSelectedLine",
               abc,
               1,
               paste(Side::Before),
               {"A,B,C", "held", "1,2,3", "4,5,6"},
               2,
               true,
               "held"},
        OpCase{"PasteAfterKeepsTheSelectedLine",
               abc,
               2,
               paste(Side::After),
               {"A,B,C", "1,2,3", "4,5,6", "held"},
               2,
               true,
               "held"},
        OpCase{"AddAfterGivesCommasOfTheSeparators",
               abc,
               1,
               add(Side::After),
               {"A,B,C", "1,2,3", ",,", "4,5,6"},
               1,
               true,
               "held"},
        OpCase{"AddBeforeCountsOnlySeparators",
               {"h", "\"x,y\",z"},
               1,
               add(Side::Before),
               {"h", ",", "\"x,y\",z"},
               2,
               true,
               "held"},
        OpCase{"AddOnASingleItemGivesAnAt",
               {"h", "one"},
               1,
               add(Side::Before),
               {"h", "@", "one"},
               2,
               true,
               "held"},
        OpCase{"AddOnAnEmptyLineGivesAnAt", {""}, 0, add(Side::After), {"", "@"}, 0, true, "held"},
        // Nothing is done to a line that does not exist.
        OpCase{"NoSelectionNoUp", abc, -1, up, abc, -1, false, "held"},
        OpCase{"NoSelectionNoCut", abc, -1, cut, abc, -1, false, "held"},
        OpCase{"NoSelectionNoCopy", abc, -1, copy, abc, -1, false, "held"},
        OpCase{"NoSelectionNoPaste", abc, -1, paste(Side::After), abc, -1, false, "held"},
        OpCase{"NoSelectionNoAdd", abc, -1, add(Side::Before), abc, -1, false, "held"},
        OpCase{"EmptyListNoAdd", {}, 0, add(Side::Before), {}, 0, false, "held"},
        OpCase{"EmptyListNoDelete", {}, 0, del, {}, 0, false, "held"}),
    [](const testing::TestParamInfo<OpCase> &info) { return std::string(info.param.name); });

// The selection moves between copy and paste, so the text must come from the buffer and not from
// the line selected at paste time.
TEST(LineOrder, CopyThenPasteBeforeTheHeaderMakesANewFirstLine)
{
    RecordingMessages msgs;
    Lines lines = abc;
    std::string buffer;
    int s = 1;
    ASSERT_TRUE(copyOne(lines, s, buffer));
    s = 0;
    ASSERT_TRUE(pasteOne(lines, s, Side::Before, buffer, msgs, noListEdits()));
    EXPECT_EQ(lines, (Lines{"1,2,3", "A,B,C", "1,2,3", "4,5,6"}));
    // Still the header "A,B,C", pushed from row 0 to row 1. The second paste goes behind it, to
    // row 2.
    EXPECT_EQ(s, 1);
    // The buffer keeps its line for the next paste.
    ASSERT_TRUE(pasteOne(lines, s, Side::After, buffer, msgs, noListEdits()));
    EXPECT_EQ(lines, (Lines{"1,2,3", "A,B,C", "1,2,3", "1,2,3", "4,5,6"}));
}

// The shape of a new line comes from splitting the selected one, so a line that fails the split
// cannot serve as a model.
TEST(LineOrder, AddOfARefusedLineNamesItsIndexAndAddsNothing)
{
    RecordingMessages msgs;
    Lines lines = {"h", "a", items(33)};
    const Lines before = lines;
    int s = 2;
    EXPECT_FALSE(lineAdd(lines, s, Side::After, msgs, noListEdits()));
    EXPECT_EQ(lines, before);
    EXPECT_EQ(s, 2);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // text and leaves the reminder behind it out.
    EXPECT_EQ(msgs.boxes[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u)
        << msgs.boxes[0].text;

    // Thirty-two items of seven bytes fill the line to 255 bytes and still give a shape.
    std::string full;
    // The first item goes without a comma: 32 items of 7 bytes and 31 separators make 224 + 31 =
    // 255.
    for (int k = 0; k < 32; ++k)
        full += (k ? ",abcdefg" : "abcdefg");
    ASSERT_EQ(full.size(), 255u);
    lines = {full};
    s = 0;
    EXPECT_TRUE(lineAdd(lines, s, Side::Before, msgs, noListEdits()));
    // Side::Before puts the new line at index 0 and moves the full one to index 1. 32 items mean
    // 31 separators, hence 31 commas.
    EXPECT_EQ(lines[0], std::string(31, ','));
    EXPECT_EQ(lines[1], full);
}

TEST(LineOrder, AFullListRefusesEveryPasteAndAdd)
{
    Lines lines(kMaxLines, "a,b");
    // A line unlike its neighbours at the selected row: among equal lines, a shift of the rows
    // would go unnoticed.
    lines[5000] = "middle";
    const Lines before = lines;
    const std::string buffer = "x";
    for (const Side side : {Side::Before, Side::After}) {
        // New for each side, so the two boxes expected below are one from the paste and one from
        // the add.
        RecordingMessages msgs;
        int s = 5000;
        EXPECT_FALSE(pasteOne(lines, s, side, buffer, msgs, noListEdits()));
        EXPECT_FALSE(lineAdd(lines, s, side, msgs, noListEdits()));
        EXPECT_EQ(s, 5000);
        ASSERT_EQ(msgs.boxes.size(), 2u);
        for (const auto &box : msgs.boxes) {
            EXPECT_EQ(box.text, texts::kLineCountFull);
            EXPECT_EQ(box.kind, MsgKind::Warning);
            EXPECT_EQ(box.buttons, MsgButtons::Abort);
        }
    }
    // Compared as a bool, so a failure does not print two lists of this length.
    EXPECT_TRUE(lines == before);

    // One line fewer: the paste that makes 10000 is taken.
    lines.pop_back();
    RecordingMessages msgs;
    int s = 0;
    EXPECT_TRUE(pasteOne(lines, s, Side::After, buffer, msgs, noListEdits()));
    EXPECT_EQ(lines.size(), kMaxLines);
}

// Follows one line through three edits. The paste puts "p" at 4999 and moves the selected line to
// 5000; the move up exchanges the two; the cut then removes the selected line from 4999, and "p"
// slides back into that row.
TEST(LineOrder, AViewIsToldAboutTheRowsThatChangeOnly)
{
    // One line below the limit, so that the paste still fits.
    Lines lines(9999, "l");
    RecordingEdits edits;
    RecordingMessages msgs;
    int s = 4999;
    ASSERT_TRUE(pasteOne(lines, s, Side::Before, "p", msgs, edits));
    ASSERT_TRUE(entryUp(lines, s, edits));
    std::string buffer;
    ASSERT_TRUE(cutOne(lines, s, buffer, edits));
    // The paste and the cut arrive as blocks of one row, the move as an exchange. A call for any
    // further row would make the log differ.
    EXPECT_EQ(edits.calls,
              (std::vector<std::string>{"insert 4999..4999", "inserted", "exchange 5000 4999",
                                        "remove 4999..4999", "removed"}));
    EXPECT_EQ(lines[4999], "p");
}

// A block of selected lines, moved, cut, copied, deleted and pasted together.
struct BlockCase {
    const char *name;
    std::function<bool(Lines &, LineBlock &, Lines &, Messages &)> op;
    Lines before;
    // Both ends are inclusive indexes: {2, 3} is two lines, {1, 1} a single one, and {-1, -1}
    // means no block.
    LineBlock block;
    Lines after;
    LineBlock blockAfter;
    // What the buffer holds afterwards: the lines taken, in list order, after a cut or copy,
    // otherwise the starting pair.
    Lines bufferAfter;
    bool done;
};

void PrintTo(const BlockCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineBlockOps : public testing::TestWithParam<BlockCase> {};

TEST_P(LineBlockOps, ListBlockAndBuffer)
{
    const BlockCase &c = GetParam();
    RecordingMessages msgs;
    Lines lines = c.before;
    LineBlock b = c.block;
    // Must stay equal to the constant held below, which the table gives as the expected buffer
    // wherever the operation leaves it alone.
    Lines buffer = {"p", "q"};
    EXPECT_EQ(c.op(lines, b, buffer, msgs), c.done);
    EXPECT_EQ(lines, c.after);
    // The ends are compared one by one, which needs no equality operator for LineBlock and shows
    // which end is wrong.
    EXPECT_EQ(b.first, c.blockAfter.first);
    EXPECT_EQ(b.last, c.blockAfter.last);
    EXPECT_EQ(buffer, c.bufferAfter);
    EXPECT_TRUE(msgs.boxes.empty());
}

// All lines differ, so the table can show where each one went, and the block's own order is tested
// as well.
const Lines five = {"h", "a", "b", "c", "d"};
const Lines held = {"p", "q"};

// These lambdas share one parameter list so that they convert to BlockCase::op; what an operation
// has no use for stays unnamed.
const auto bUp = [](Lines &l, LineBlock &b, Lines &, Messages &) {
    return blockUp(l, b, noListEdits());
};
const auto bDown = [](Lines &l, LineBlock &b, Lines &, Messages &) {
    return blockDown(l, b, noListEdits());
};
const auto bCut = [](Lines &l, LineBlock &b, Lines &buf, Messages &) {
    return blockCut(l, b, buf, noListEdits());
};
const auto bCopy = [](Lines &l, LineBlock &b, Lines &buf, Messages &) {
    return blockCopy(l, b, buf);
};
const auto bDelete = [](Lines &l, LineBlock &b, Lines &, Messages &) {
    return blockDelete(l, b, noListEdits());
};
// As in paste above, side is copied into the lambda, which outlives this call.
auto bPaste(Side side)
{
    return [side](Lines &l, LineBlock &b, Lines &buf, Messages &m) {
        return blockPaste(l, b, side, buf, m, noListEdits());
    };
}

// A move carries the one neighbouring line across the block: up from {2, 3} takes "a" from row 1
// to row 3, and the block becomes {1, 2}. After a cut one line is selected, at the old first index
// or at the new last line: cutting {3, 4} of five leaves three lines and selects row 2. A block
// covering the whole list is neither cut nor deleted, so a line remains. {3, 5} reaches past the
// last index, 4, and is refused whole, not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Table, LineBlockOps,
    testing::Values(
        BlockCase{"UpTakesTheLineAboveBehindTheBlock",
                  bUp,
                  five,
                  {2, 3},
                  {"h", "b", "c", "a", "d"},
                  {1, 2},
                  held,
                  true},
        BlockCase{
            "UpOverTheHeader", bUp, five, {1, 4}, {"a", "b", "c", "d", "h"}, {0, 3}, held, true},
        BlockCase{"UpAtTheTopDoesNothing", bUp, five, {0, 2}, five, {0, 2}, held, false},
        BlockCase{"DownTakesTheLineBelowInFront",
                  bDown,
                  five,
                  {1, 2},
                  {"h", "c", "a", "b", "d"},
                  {2, 3},
                  held,
                  true},
        BlockCase{"DownAtTheBottomDoesNothing", bDown, five, {3, 4}, five, {3, 4}, held, false},
        BlockCase{"CutSelectsTheLineThatMovedIn",
                  bCut,
                  five,
                  {1, 2},
                  {"h", "c", "d"},
                  {1, 1},
                  {"a", "b"},
                  true},
        BlockCase{"CutAtTheEndSelectsTheNewLastLine",
                  bCut,
                  five,
                  {3, 4},
                  {"h", "a", "b"},
                  {2, 2},
                  {"c", "d"},
                  true},
        BlockCase{"CutOfEveryLineDoesNothing", bCut, five, {0, 4}, five, {0, 4}, held, false},
        BlockCase{"CutOfAllButOneLeavesIt",
                  bCut,
                  five,
                  {0, 3},
                  {"d"},
                  {0, 0},
                  {"h", "a", "b", "c"},
                  true},
        BlockCase{"CopyKeepsTheBlock", bCopy, five, {2, 4}, five, {2, 4}, {"b", "c", "d"}, true},
        BlockCase{
            "DeleteLeavesTheBuffer", bDelete, five, {2, 3}, {"h", "a", "d"}, {2, 2}, held, true},
        BlockCase{"DeleteOfEveryLineDoesNothing", bDelete, five, {0, 4}, five, {0, 4}, held, false},
        BlockCase{"PasteBeforeKeepsTheBlockSelected",
                  bPaste(Side::Before),
                  five,
                  {1, 2},
                  {"h", "p", "q", "a", "b", "c", "d"},
                  {3, 4},
                  held,
                  true},
        BlockCase{"PasteAfterKeepsTheBlockSelected",
                  bPaste(Side::After),
                  five,
                  {1, 2},
                  {"h", "a", "b", "p", "q", "c", "d"},
                  {1, 2},
                  held,
                  true},
        BlockCase{"PasteAfterTheLastLine",
                  bPaste(Side::After),
                  five,
                  {4, 4},
                  {"h", "a", "b", "c", "d", "p", "q"},
                  {4, 4},
                  held,
                  true},
        BlockCase{"NoBlockNoMove", bDown, five, {-1, -1}, five, {-1, -1}, held, false},
        BlockCase{"ABlockPastTheEndDoesNothing", bCut, five, {3, 5}, five, {3, 5}, held, false}),
    [](const testing::TestParamInfo<BlockCase> &info) { return std::string(info.param.name); });

// One free place and two lines to paste: neither is taken, and the size stays the same. A paste of
// one line at the same block then fills the list exactly to the limit.
TEST(LineOrder, ABlockPasteThatWouldPassTenThousandLinesIsRefusedWhole)
{
    Lines lines(kMaxLines - 1, "a,b");
    RecordingMessages msgs;
    LineBlock b{10, 10};
    EXPECT_FALSE(blockPaste(lines, b, Side::After, {"x", "y"}, msgs, noListEdits()));
    EXPECT_EQ(lines.size(), kMaxLines - 1);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, texts::kLineCountFull);
    EXPECT_TRUE(blockPaste(lines, b, Side::After, {"x"}, msgs, noListEdits()));
    EXPECT_EQ(lines.size(), kMaxLines);
}

// A block of 4000 lines must cost a view one call or one begin and end pair per operation, not one
// per line.
TEST(LineOrder, AViewIsToldAboutABlockAsOneChange)
{
    Lines lines(10000, "l");
    RecordingEdits edits;
    RecordingMessages msgs;
    // The move up gives {99, 4098} and the move down brings {100, 4099} back. Both touch rows 99
    // to 4099, the block and the line it passes, so the log has the same range twice.
    LineBlock b{100, 4099};
    ASSERT_TRUE(blockUp(lines, b, edits));
    ASSERT_TRUE(blockDown(lines, b, edits));
    Lines buffer;
    ASSERT_TRUE(blockCut(lines, b, buffer, edits));
    // The cut left a single line selected near row 100; the paste is to go to the top. The list is
    // down to 6000 lines, so the 4000 held ones bring it back to exactly 10000.
    b = LineBlock{0, 0};
    ASSERT_TRUE(blockPaste(lines, b, Side::Before, buffer, msgs, edits));
    EXPECT_EQ(edits.calls,
              (std::vector<std::string>{"changed 99..4099", "changed 99..4099", "remove 100..4099",
                                        "removed", "insert 0..3999", "inserted"}));
    // The line selected at row 0 is pushed down by the 4000 lines put in before it.
    EXPECT_EQ(b.first, 4000);
}

TEST(LineOrder, SaveReplacesTheDocumentEvenWithoutAChange)
{
    RecordingMessages msgs;
    TakenState st;
    st.documentLines = abc;
    // Differs from the row saved below, so the test can see that the save sets it.
    st.row = 0;
    Lines work = abc;
    EXPECT_TRUE(lineOrderSaveInto(work, 2, st, msgs));
    EXPECT_EQ(st.documentLines, abc);
    EXPECT_EQ(st.row, 2);
    // The flag is set although the saved lines equal the old ones: the save does not compare them.
    EXPECT_TRUE(st.changed);

    // A shorter list in another order, to show that the old lines are replaced and not merged with
    // the new.
    work = {"4,5,6", "A,B,C"};
    EXPECT_TRUE(lineOrderSaveInto(work, 0, st, msgs));
    EXPECT_EQ(st.documentLines, work);
    EXPECT_EQ(st.row, 0);
    EXPECT_TRUE(msgs.boxes.empty());
}

TEST(LineOrder, SaveOfMoreThanTenThousandLinesKeepsTheDocument)
{
    RecordingMessages msgs;
    TakenState st;
    st.documentLines = Lines(kMaxLines + 1, "a");
    st.row = 3;
    // A separate list of strings, so the change to its first line does not reach the document. If
    // the refused save wrote anything back, the first line would read "changed".
    Lines work = st.documentLines.toStrings();
    work[0] = "changed";
    EXPECT_FALSE(lineOrderSaveInto(work, 7, st, msgs));
    EXPECT_EQ(st.documentLines[0], "a");
    // The row asked for, 7, is not taken over either: a refused save leaves lines, row and flag
    // alone.
    EXPECT_EQ(st.row, 3);
    EXPECT_FALSE(st.changed);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{texts::kLineCountFull});

    // An empty list (the document had no line) has nothing to put back.
    st.documentLines.clear();
    // No row is selected in a document without lines; the save gets the same -1.
    st.row = -1;
    EXPECT_FALSE(lineOrderSaveInto({}, -1, st, msgs));
    EXPECT_FALSE(st.changed);
}

// Cancel drops the list but may move the document's row. A selection above the current row wins (5
// and 2 give 2), one below it does not (5 and 8 give 5), and -1 counts as no selection, not as a
// smaller row (5 and -1 give 5).
TEST(LineOrder, CancelFollowsASelectionThatMovedUpOnly)
{
    const struct {
        int currentRow, s, after;
    } cases[] = {{5, 2, 2}, {5, 8, 5}, {5, 5, 5}, {5, -1, 5}, {-1, -1, -1}, {0, 0, 0}};
    for (const auto &c : cases) {
        TakenState st;
        // The table holds int; its values, from -1 to 5, fit the narrower type, so the cast loses
        // nothing.
        st.row = static_cast<std::int16_t>(c.currentRow);
        st.row = lineOrderCancel(c.s, st.row);
        // The streamed pair tells which entry failed, since the loop runs them all inside one
        // test.
        EXPECT_EQ(st.row, c.after) << c.currentRow << " " << c.s;
        EXPECT_FALSE(st.changed);
    }
}

} // namespace
