/*
 * Feeds small documents to convertQuotes in Add and Remove mode and compares the returned flag,
 * the output lines and the texts of the warnings collected by RecordingMessages. Cases for a
 * single rule sit in a table run by one parameterised test; the separate tests below it cover
 * documents built in loops and warnings that follow one another. Expected warnings are assembled
 * from the same few pieces, with lines counted from 0 and items from 1. A refused conversion must
 * return false and leave the output empty, even if it held lines before.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/quote_convert.h"
#include "recording_messages.h"
#include "support/message_texts.h"

namespace {

// Has to stand above kCases: strings at namespace scope in one file are initialised in the order
// of their definitions, and frame() appends this one while kCases is being built.
const std::string kReminder = "\n\r" + texts::kRowZeroReminder;

// Builds the whole text of a warning. Line counts from 0 and item from 1, so frame(3, 2,
// kQuoteInside) names the fourth line and its second item. Item 0 leaves the number out, for a
// warning about the line as a whole.
std::string frame(int line, int item, const std::string &what)
{
    return "   " + std::to_string(line) + " 行目の，" + (item > 0 ? std::to_string(item) : "")
           + what + kReminder;
}

// These texts follow the item number directly, so they begin with the blank that separates the
// two. kLong255 has no such blank, as it is used with item 0, where no number is written.
const std::string kQuoteInside = " 項目で，途中に \" があります。";
const std::string kNoClosing = " 項目の最後に \" がありません。";
const std::string kLong128 = " 項目の文字数が１２８文字以上です。";
const std::string kLong126 = " 項目の文字数が１２６文字以上です。";
const std::string kLong255 = "文字数が２５５文字以上です。";
const std::string kCommaInside = " 項目で，途中に , があります。";

struct Case {
    const char *name;
    std::vector<std::string> lines;
    QuoteMode mode;
    std::vector<std::string> expected; // empty with a warning: refused
    std::vector<std::string> warnings;
};

// GoogleTest finds this through the namespace of Case, so it must stay beside that type. It makes
// a failing parameter show up by its name instead of a dump of its bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class QuoteTable : public ::testing::TestWithParam<Case> {};

// The output starts with a line in it, so a refused case, whose expected lines are empty, passes
// only if convertQuotes clears what was there.
TEST_P(QuoteTable, ConvertsOrRefusesWithTheWarningsInOrder)
{
    const Case &c = GetParam();
    RecordingMessages msgs;
    TextLines out{"left over"};
    const bool ok = convertQuotes(c.lines, c.mode, out, msgs);
    // Success is derived from the warnings: a case without warnings must convert, and one with a
    // warning must be refused.
    EXPECT_EQ(ok, c.warnings.empty());
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(msgs.texts(), c.warnings);
    for (const auto &b : msgs.boxes) {
        EXPECT_EQ(b.kind, MsgKind::Warning);
        EXPECT_EQ(b.buttons, MsgButtons::Abort);
    }
}

// Lengths on both sides of the two limits: 128 passes and 129 fails for an item with another after
// it, 126 passes and 127 fails for the last one. Like kReminder, they are needed while kCases is
// built and must come before it.
const std::string s128(128, 'x');
const std::string s129(129, 'x');
const std::string s126(126, 'y');
const std::string s127(127, 'y');

// In Add mode the limits apply to the item with its quotes on: 126 bytes become 128 and pass, 127
// become 129 and are refused. For a last item 124 become 126 and pass, 125 become 127 and are
// refused. An item already quoted gains nothing, so 126 bytes inside quotes still pass.
const Case kCases[] = {
    {"AddToPlainLines", {"A,B", "1,2"}, QuoteMode::Add, {"\"A\",\"B\"", "\"1\",\"2\""}, {}},
    {"RemoveGivesThemBack", {"\"A\",\"B\"", "\"1\",\"2\""}, QuoteMode::Remove, {"A,B", "1,2"}, {}},
    {"AddNeverDoublesQuotes", {"\"x\",y"}, QuoteMode::Add, {"\"x\",\"y\""}, {}},
    // Removing the quotes of "a,b" would make two items of it.
    {"RemoveRefusesAQuotedComma",
     {"h", "\"x\",\"a,b\",c"},
     QuoteMode::Remove,
     {},
     {frame(1, 2, kCommaInside)}},
    {"AddKeepsAQuotedComma", {"\"a,b\",c"}, QuoteMode::Add, {"\"a,b\",\"c\""}, {}},
    {"EmptyItemsStayOrBecomeTwoQuotes", {",a,"}, QuoteMode::Add, {"\"\",\"a\",\"\""}, {}},
    {"EmptyItemsStayEmpty", {",a,"}, QuoteMode::Remove, {",a,"}, {}},
    {"EmptyLineIsOneEmptyItem", {""}, QuoteMode::Add, {"\"\""}, {}},
    {"LoneQuoteIsAnEmptyItem", {"a,\""}, QuoteMode::Remove, {"a,"}, {}},
    {"LoneQuoteIsAnEmptyItemAdded", {"a,\""}, QuoteMode::Add, {"\"a\",\"\""}, {}},
    {"DoubleByteTextKept",
     {"\x93\xfa\x96\x7b,\"\x8c\xea\""},
     QuoteMode::Remove,
     {"\x93\xfa\x96\x7b,\x8c\xea"},
     {}},
    {"QuoteInTheMiddle",
     {"h", "x", "y", "1,a\"b,c"},
     QuoteMode::Add,
     {},
     {frame(3, 2, kQuoteInside)}},
    {"QuoteInTheMiddleOfTheLastItem",
     {"a,b\"c"},
     QuoteMode::Remove,
     {},
     {frame(0, 2, kQuoteInside)}},
    {"NoClosingQuote", {"\"ab,c"}, QuoteMode::Remove, {}, {frame(0, 1, kNoClosing)}},
    {"NoClosingQuoteOnAFirstItem", {"\"ab\"x,c"}, QuoteMode::Add, {}, {frame(0, 1, kNoClosing)}},
    {"DoubledQuoteIsNoEscape", {"\"a\"\"b\",c"}, QuoteMode::Remove, {}, {frame(0, 1, kNoClosing)}},
    {"NonLastItemOf128Passes", {s128 + ",z"}, QuoteMode::Remove, {s128 + ",z"}, {}},
    {"NonLastItemOf129Refused",
     {"a," + s129 + ",z"},
     QuoteMode::Remove,
     {},
     {frame(0, 2, kLong128)}},
    {"LastItemOf126Passes", {"a," + s126}, QuoteMode::Remove, {"a," + s126}, {}},
    {"LastItemOf127Refused", {"a," + s127}, QuoteMode::Remove, {}, {frame(0, 2, kLong126)}},
    {"OnlyItemOf127Refused", {s127}, QuoteMode::Add, {}, {frame(0, 1, kLong126)}},
    // Added quotes keep an item within the limits: 128 bytes, and 126 for the last item,
    // so that its quotes can be removed again.
    {"AddTakesANonLastItemOf126", {s126 + ",z"}, QuoteMode::Add, {"\"" + s126 + "\",\"z\""}, {}},
    {"AddRefusesANonLastItemOf127",
     {"a", s127 + ",z"},
     QuoteMode::Add,
     {},
     {frame(1, 1, kLong128)}},
    {"AddTakesAQuotedItemOf128",
     {"\"" + s126 + "\",z"},
     QuoteMode::Add,
     {"\"" + s126 + "\",\"z\""},
     {}},
    {"AddTakesALastItemOf124",
     {"a," + std::string(124, 'y')},
     QuoteMode::Add,
     {"\"a\",\"" + std::string(124, 'y') + "\""},
     {}},
    {"AddRefusesALastItemOf125",
     {"a," + std::string(125, 'y')},
     QuoteMode::Add,
     {},
     {frame(0, 2, kLong126)}},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Conversions, QuoteTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(QuoteConvert, ALineThatWouldPass255BytesRefusesAddingButNotRemoving)
{
    // 32 items of 6 bytes: 223 bytes, 287 once every item is quoted.
    std::string l = "abcdef";
    // Starts at 1 because the string already holds the first item.
    for (int i = 1; i < 32; ++i)
        l += ",abcdef";
    const TextLines doc{"h", l, "z"};
    RecordingMessages msgs;
    TextLines out;
    EXPECT_FALSE(convertQuotes(doc, QuoteMode::Add, out, msgs));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{frame(1, 0, kLong255)});

    // Nothing in the document is quoted, so removing must give back the same lines, and the 223
    // bytes are within the limit.
    RecordingMessages quiet;
    ASSERT_TRUE(convertQuotes(doc, QuoteMode::Remove, out, quiet));
    EXPECT_EQ(out, doc);
}

TEST(QuoteConvert, TheFirstRefusalStopsEverythingAndLaterLinesAreNotLookedAt)
{
    TextLines doc;
    for (int i = 0; i < 10; ++i)
        doc.push_back(std::to_string(i) + ",v");
    // Both bad lines have the same kind of mistake, so the number 5 in the single expected warning
    // shows which of them stopped the work.
    doc[5] = "5,a\"b";
    doc[8] = "8,c\"d"; // would be refused too, but is never reached
    RecordingMessages msgs;
    TextLines out;
    EXPECT_FALSE(convertQuotes(doc, QuoteMode::Add, out, msgs));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{frame(5, 2, kQuoteInside)});
}

TEST(QuoteConvert, AFailedLineCheckStillHasItsItemsTestedOnce)
{
    // 33 items, the second 130 bytes long: the item-count warning, then one item warning.
    std::string l = "a," + std::string(130, 'b');
    // Two items are there already and 31 more make 33. The line is 194 bytes long, below 255, so
    // its length adds no warning of its own.
    for (int i = 2; i < 33; ++i)
        l.append(",c");
    RecordingMessages msgs;
    TextLines out;
    EXPECT_FALSE(convertQuotes({l}, QuoteMode::Remove, out, msgs));
    ASSERT_EQ(msgs.boxes.size(), 2u);
    EXPECT_NE(msgs.texts()[0].find("項目の数が，33 以上です。"), std::string::npos);
    // The long item is the second of 33, so the limit of 128 for an item that is not the last
    // applies.
    EXPECT_EQ(msgs.texts()[1], frame(0, 2, kLong128));

    // A failed line check alone also refuses, with its own warning only.
    std::string many = "a";
    for (int i = 1; i < 33; ++i)
        many += ",a";
    RecordingMessages one;
    EXPECT_FALSE(convertQuotes({"ok,line", many}, QuoteMode::Add, out, one));
    ASSERT_EQ(one.boxes.size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks how the text begins,
    // line number included, and leaves the rest open.
    EXPECT_EQ(one.texts()[0].rfind("   1 行目の項目の数が，33 以上です。", 0), 0u);
}

} // namespace
