// The item settings window's work: the numbered entries of a line, the rebuild of every line
// in the entries' order, and the new first item.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/document_state.h"
#include "core/item_order.h"
#include "core/list_edit.h"
#include "recording_messages.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"
#include "support/taken_state.h"

namespace {

// The saves as the item settings window makes them on line st.row, their result taken
// into st as the main window takes a window's.

bool itemOrderSaveInto(const std::vector<std::string> &entries, int listedItems, TakenState &st,
                       Messages &msgs)
{
    // The edit starts on the state's own line, because the save is handed the lines and line ends
    // of st but not its row.
    DocumentEdit edit;
    edit.row = st.row;
    const bool saved = itemOrderSave(entries, listedItems, st.documentLines, st.lineEnds, edit,
                                     msgs);
    // Taken over even when the save refused, so the refusal tests also prove that a refused save
    // left no change in the edit.
    st.take(edit);
    return saved;
}

bool firstItemSaveInto(int entryCount, FirstItem kind, TakenState &st, Messages &msgs)
{
    DocumentEdit edit;
    edit.row = st.row;
    const bool saved = firstItemSave(entryCount, kind, st.documentLines, st.lineEnds, edit, msgs);
    st.take(edit);
    return saved;
}

using Lines = std::vector<std::string>;

Lines entriesOf(const std::string &line)
{
    RecordingMessages msgs;
    Lines entries;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failure the caller
    // still gets whatever the entries hold.
    EXPECT_TRUE(itemEntriesOf(line, 0, msgs, entries));
    return entries;
}

TEST(ItemOrder, EntriesNumberEveryItemAndKeepItsWholeText)
{
    EXPECT_EQ(entriesOf("A,\"x,y\",\"Tokyo\""),
              (Lines{"01 : A", "02 : \"x,y\"", "03 : \"Tokyo\""}));
    EXPECT_EQ(entriesOf(""), (Lines{"01 : "}));
    // 32 items are the most a line may have; one more is refused in the next test.
    const Lines many = entriesOf(joined(32, "v"));
    ASSERT_EQ(many.size(), 32u);
    EXPECT_EQ(many[9], "10 : v");
    EXPECT_EQ(many[31], "32 : v");

    const struct {
        const char *entry;
        // A number counts only with two digits and within 1 to 32: "33" and "00" have the right
        // form but are out of range, and "3 : x" lacks its leading zero.
        int number;
    } numbers[] = {{"03 : C", 3},  {"32 : x", 32}, {"01 : ", 1}, {"33 : x", -1},
                   {"00 : x", -1}, {"3 : x", -1},  {"", -1},     {"x1", -1}};
    for (const auto &n : numbers)
        EXPECT_EQ(entryNumber(n.entry), n.number) << n.entry;
}

TEST(ItemOrder, ARefusedLineGivesNoEntriesAndNamesItsNumber)
{
    RecordingMessages msgs;
    // Filled beforehand, so the empty list afterwards shows that a refusal clears it and does not
    // merely add nothing.
    Lines entries = {"stale"};
    EXPECT_FALSE(itemEntriesOf(joined(33, "a"), 12, msgs, entries));
    EXPECT_TRUE(entries.empty());
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text.rfind("   12 行目の項目の数が，33 以上です。", 0), 0u);
}

// The entries of the first line, rearranged by moving and deleting as the window does, then
// saved over the whole document.
struct RebuildCase {
    // Also becomes part of the test's name through the generator at the end of the table, so it
    // must be unique and made of letters and digits.
    const char *name;
    // The first line supplies the entries, so the numbers in order count its items from 1.
    Lines lines;
    // Entries to keep, by item number, in their new order.
    std::vector<int> order;
    Lines after;
    // Lines with more items than the first line: the save asks before it cuts them.
    std::size_t losing = 0;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw content.
void PrintTo(const RebuildCase &c, std::ostream *os)
{
    *os << c.name;
}

class ItemRebuild : public testing::TestWithParam<RebuildCase> {};

TEST_P(ItemRebuild, EveryLineInTheListedOrder)
{
    const RebuildCase &c = GetParam();
    const Lines all = entriesOf(c.lines[0]);
    Lines entries;
    // A picked entry keeps its original number: order {3, 1, 2} over A,B,C gives "03 : C", "01 :
    // A", "02 : B". That number tells the save which item of a line belongs in that place.
    for (int n : c.order)
        entries.push_back(all[static_cast<std::size_t>(n - 1)]);

    RecordingMessages msgs;
    // The answer is queued just where the question is due; the other cases must finish without a
    // box.
    if (c.losing > 0)
        msgs.answers.push_back(MsgAnswer::Yes);
    TakenState st;
    st.documentLines = c.lines;
    st.row = 1;
    // The count passed is the one before any deletion. With {1, 3} kept out of three, it stays 3,
    // so the deleted item does not count as an unexpected loss and no question comes up.
    EXPECT_TRUE(itemOrderSaveInto(entries, static_cast<int>(all.size()), st, msgs));
    EXPECT_EQ(st.documentLines, c.after);
    EXPECT_EQ(st.row, 1);
    EXPECT_TRUE(st.changed);
    if (c.losing > 0) {
        ASSERT_EQ(msgs.boxes.size(), 1u);
        EXPECT_EQ(msgs.boxes[0].text, itemLossQuestion(c.losing));
    } else {
        EXPECT_TRUE(msgs.boxes.empty());
    }
}

// In the longer-line case both "1,2,3,4" and "5,6,7" exceed the two listed items, so the question
// names 2 lines. In the shorter-line case "1,2" counts as 1, 2 and an empty third item, and the
// order 3, 1, 2 turns it into ",1,2".
INSTANTIATE_TEST_SUITE_P(
    Table, ItemRebuild,
    testing::Values(RebuildCase{"LastItemToTheTop",
                                {"A,B,C", "1,2,3", "4,5,6"},
                                {3, 1, 2},
                                {"C,A,B", "3,1,2", "6,4,5"}},
                    RebuildCase{"DeletedItemIsGoneEverywhere",
                                {"A,B,C", "1,2,3", "4,5,6"},
                                {1, 3},
                                {"A,C", "1,3", "4,6"}},
                    RebuildCase{"QuotedItemsMoveWhole",
                                {"\"x,y\",z", "\"a,b\",\"c\""},
                                {2, 1},
                                {"z,\"x,y\"", "\"c\",\"a,b\""}},
                    RebuildCase{"ALongerLineLosesItsExtraItemsAfterTheQuestion",
                                {"A,B", "1,2,3,4", "5,6,7"},
                                {2, 1},
                                {"B,A", "2,1", "6,5"},
                                2},
                    RebuildCase{"AShorterLineGetsEmptyItemsInTheirPlaces",
                                {"A,B,C", "1", "1,2"},
                                {3, 1, 2},
                                {"C,A,B", ",1,", ",1,2"}},
                    RebuildCase{"EmptyItemsAndBlanksStayAsTheyWere",
                                {"A, B ,", " 1,,x"},
                                {3, 2, 1},
                                {", B ,A", "x,, 1"}},
                    RebuildCase{"DoubleByteItemsKeepTheirBytes",
                                {"\x96\xbc\x91\x4f,ID", "\x82\xa0,7"},
                                {2, 1},
                                {"ID,\x96\xbc\x91\x4f", "7,\x82\xa0"}}),
    [](const testing::TestParamInfo<RebuildCase> &info) { return std::string(info.param.name); });

TEST(ItemOrder, ARefusedLineAnywhereStopsTheWholeSave)
{
    RecordingMessages msgs;
    TakenState st;
    st.documentLines = {"A,B", "1,2", joined(33, "z"), "3,4"};
    st.row = 1;
    // The refused line stands behind two good ones, so comparing the whole document shows that
    // these were not rebuilt on the way.
    const Lines before = st.documentLines.toStrings();
    EXPECT_FALSE(itemOrderSaveInto({"02 : B", "01 : A"}, 2, st, msgs));
    EXPECT_TRUE(st.documentLines == before);
    EXPECT_FALSE(st.changed);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    // The message counts from 0 at the first line, so the third line is number 2.
    EXPECT_EQ(msgs.boxes[0].text.rfind("   2 行目の項目の数が，33 以上です。", 0), 0u);
}

TEST(ItemOrder, ASaveThatWouldMakeALineTooLongChangesNothing)
{
    // The header lists 32 items; a data line of one long item would get 31 commas.
    RecordingMessages msgs;
    TakenState st;
    // The second line has 241 bytes and two items. Filling it up to 32 items adds 30 commas, which
    // makes 271 bytes, above the limit of 255.
    st.documentLines = {joined(32, "h"), std::string(120, 'x') + "," + std::string(120, 'x'), "1"};
    const Lines before = st.documentLines.toStrings();
    Lines entries = entriesOf(st.documentLines[0]);
    int s = 0;
    // Moves the first entry below the second, which is why the line taken further down comes out
    // with its y part in front.
    ASSERT_TRUE(entryDown(entries, s, noListEdits()));
    EXPECT_FALSE(itemOrderSaveInto(entries, 32, st, msgs));
    EXPECT_TRUE(st.documentLines == before);
    EXPECT_FALSE(st.changed);
    ASSERT_EQ(msgs.boxes.size(), 1u);
    EXPECT_EQ(msgs.boxes[0].text, texts::kLineTooLong);
    EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);
    EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Abort);

    // 224 bytes and 31 commas make exactly 255: taken.
    st.documentLines[1] = std::string(112, 'x') + "," + std::string(112, 'y');
    EXPECT_TRUE(itemOrderSaveInto(entries, 32, st, msgs));
    // The two long items change places, and the 30 commas behind them stand for the empty items 3
    // to 32.
    EXPECT_EQ(st.documentLines[1],
              std::string(112, 'y') + "," + std::string(112, 'x') + std::string(30, ','));
    EXPECT_EQ(st.documentLines[1].size(), 255u);
}

TEST(ItemOrder, FirstItemInFrontOfEveryLineAfterTheQuestion)
{
    for (const FirstItem kind : {FirstItem::Empty, FirstItem::QuotedOne}) {
        RecordingMessages msgs;
        TakenState st;
        st.documentLines = {"A,B", "1,2"};
        st.row = 1;
        msgs.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(firstItemSaveInto(2, kind, st, msgs));
        // The prefix brings its own comma, so "1,2" becomes ",1,2" or "\"1\",1,2" and the old
        // items follow unchanged.
        const std::string prefix = kind == FirstItem::Empty ? "," : "\"1\",";
        EXPECT_EQ(st.documentLines, (Lines{prefix + "A,B", prefix + "1,2"}));
        EXPECT_EQ(st.row, 1);
        EXPECT_TRUE(st.changed);
        ASSERT_EQ(msgs.boxes.size(), 1u);
        EXPECT_EQ(msgs.boxes[0].text, kind == FirstItem::Empty ? texts::kAddItemsQuestion
                                                               : texts::kAddSpecialItemsQuestion);
        EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Information);
        EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::YesNo);
    }
}

TEST(ItemOrder, FirstItemRefusals)
{
    // 32 items of 7 bytes and 31 commas make 255, so this line is at both limits at once; the case
    // below expects the warning about the item count, not the length.
    const std::string full255 = joined(32, "abcdefg");
    ASSERT_EQ(full255.size(), 255u);
    const struct {
        const char *name;
        Lines lines;
        int entryCount;
        std::vector<MsgAnswer> answers;
        // The boxes in the order they must appear. The item count is checked before the question,
        // so those cases queue no answer; the line length is complained of only after a Yes.
        std::vector<std::string> boxes;
    } cases[] = {
        {"NoAnswersNo", {"A,B", "1,2"}, 2, {MsgAnswer::No}, {texts::kAddItemsQuestion}},
        {"ThirtyTwoEntriesWarnWithoutAsking", {joined(32, "a")}, 32, {}, {texts::kTooManyItems}},
        // The list was shortened in the window, but the lines still hold 32 items: a 33rd
        // would make lines the program cannot read back.
        {"ALineOfThirtyTwoItemsAnywhereWarns",
         {"A,B", joined(32, "a")},
         2,
         {},
         {texts::kTooManyItems}},
        {"ThirtyTwoItemsOfSevenBytes", {full255}, 32, {}, {texts::kTooManyItems}},
        {"ALineOf255BytesCannotGrow",
         {"A,B", "1," + std::string(253, 'x')},
         2,
         {MsgAnswer::Yes},
         {texts::kAddItemsQuestion, texts::kLineTooLong}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages msgs;
        msgs.answers.assign(c.answers.begin(), c.answers.end());
        TakenState st;
        st.documentLines = c.lines;
        st.row = 0;
        EXPECT_FALSE(firstItemSaveInto(c.entryCount, FirstItem::Empty, st, msgs));
        EXPECT_TRUE(st.documentLines == c.lines);
        EXPECT_FALSE(st.changed);
        // Comparing the full list also catches a box too many, such as a question asked after the
        // warning.
        EXPECT_EQ(msgs.texts(), c.boxes);
        if (!msgs.boxes.empty() && msgs.boxes[0].text == texts::kTooManyItems) {
            EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Warning);
            EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Yes);
        }
    }

    // The quoted prefix takes four bytes: a line of 251 bytes takes it, 252 not.
    RecordingMessages msgs;
    TakenState st;
    // 125 + 1 + 124 + 2 bytes make 252, and the prefix would bring them to 256.
    st.documentLines = {std::string(125, 'x') + "," + std::string(124, 'x') + ",y"};
    msgs.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(firstItemSaveInto(3, FirstItem::QuotedOne, st, msgs));
    EXPECT_EQ(st.documentLines[0].size(), 252u);
    // One byte less gives 251, which the prefix fills to exactly 255.
    st.documentLines = {std::string(125, 'x') + "," + std::string(123, 'x') + ",y"};
    // The second save asks its question anew, so it needs a Yes of its own.
    msgs.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(firstItemSaveInto(3, FirstItem::QuotedOne, st, msgs));
    EXPECT_EQ(st.documentLines[0].size(), 255u);
}

} // namespace
