/*
 * Tests sorting from its smallest step to its result: sortNumberOf reads an item as an exact
 * decimal number, sortedOrder works out the new order of the lines from one or more keys, and
 * sortLines returns the lines in that order. The order is a list of old indexes, which lets the
 * tables check stability and the place of the header without comparing text. Numbers are kept as
 * digit strings, so their size is not bound by the precision of a double.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/line_sort.h"

namespace {

// CP932 bytes of the full-width characters the number order reads.
const std::string kFw1 = "\x82\x50", kFw2 = "\x82\x51", kFw3 = "\x82\x52", kFw0 = "\x82\x4f";
const std::string kFwMinus = "\x81\x7c", kFwPlus = "\x81\x7b", kFwPoint = "\x81\x44";
const std::string kFwComma = "\x81\x43", kFwBlank = "\x81\x40";

// whole comes without leading zeros and group commas, fraction without trailing zeros. The
// defaults let the rows that are no number stop after their second field.
struct NumberCase {
    std::string item;
    bool number;
    bool negative = false;
    std::string whole = "";
    std::string fraction = "";
};

TEST(SortNumber, EveryAcceptedFormAndWhatIsNoNumber)
{
    // Equal values must give equal parts, whatever their spelling: "0042" gives "42", and "3.50"
    // gives "3" and "5". For "-0.0" both parts are stripped to nothing and the sign is dropped, so
    // it equals plain zero. Commas count only in groups of three after the first, hence "1,234" is
    // a number while "1,23" and "1234,567" are not.
    const std::vector<NumberCase> cases = {
        {"123", true, false, "123"},
        {"0042", true, false, "42"},
        {"-7", true, true, "7"},
        {"+7", true, false, "7"},
        {"3.50", true, false, "3", "5"},
        {".5", true, false, "", "5"},
        {"1,234", true, false, "1234"},
        {"12,345,678.25", true, false, "12345678", "25"},
        {"\" 1,234 \"", true, false, "1234"},
        {"\"-0.0\"", true, false, "", ""},
        {kFw1 + kFw2 + kFw3, true, false, "123"},
        {kFwMinus + kFw1 + kFwComma + kFw2 + kFw3 + kFw0, true, true, "1230"},
        {kFwPlus + kFw1 + kFwPoint + kFw2, true, false, "1", "2"},
        {kFwBlank + "9" + kFwBlank, true, false, "9"},
        {"\t5 ", true, false, "5"},
        // No number: empty, blanks, a sign or a point alone, text, badly grouped commas.
        {"", false},
        {"  ", false},
        {"\"\"", false},
        {"-", false},
        {".", false},
        {"5.", false},
        {"1.2.3", false},
        {"12a", false},
        {"- 5", false},
        {"1,23", false},
        {"1234,567", false},
        {",123", false},
        {"1,234,", false},
        {"1 2", false},
        // A full-width digit's lead byte with another trail byte is another character.
        {"\x82\x60", false},
        // 0x82 0x50 inside the double-byte character 0x88 0x82 ... is not the digit １.
        {"\x88\x82\x50", false},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.item);
        const std::optional<SortNumber> n = sortNumberOf(c.item);
        // ASSERT_EQ leaves the test on a mismatch, so n is read below only where the case expects
        // a number.
        ASSERT_EQ(n.has_value(), c.number);
        if (!n)
            continue;
        EXPECT_EQ(n->negative, c.negative);
        EXPECT_EQ(n->whole, c.whole);
        EXPECT_EQ(n->fraction, c.fraction);
    }
}

// order[i] is the old index of the line that ends up at place i, not the new place of line i.
struct OrderCase {
    const char *name;
    std::vector<std::string> lines;
    SortRequest request;
    std::vector<int> order;
};

TEST(SortOrder, Table)
{
    // Keys count items from 1, and the second field asks for descending order.
    const SortKey text1{1, false, SortCompare::Text};
    const SortKey text1Down{1, true, SortCompare::Text};
    const SortKey number2{2, false, SortCompare::Number};
    const SortKey number2Down{2, true, SortCompare::Number};
    const std::vector<OrderCase> cases = {
        {"text bytes without quotes, header kept",
         {"名前,値", "\"b\",1", "a,2", "\"a\",3", "B,4"},
         {{text1}, true},
         {0, 4, 2, 3, 1}},
        // Bytes compare unsigned: a double-byte character (0x82..) after every ASCII letter.
        {"double-byte after ASCII", {"h", "\x82\xa0", "z", "A"}, {{text1}, true}, {0, 3, 2, 1}},
        {"text descending, stable", {"h", "a,1", "b,2", "a,3"}, {{text1Down}, true}, {0, 2, 1, 3}},
        {"numbers in every form",
         {"h,n", "x,10", "x,-2", "x,\"1,000\"", "x," + kFw3, "x,.5", "x,2.25"},
         {{number2}, true},
         {0, 2, 5, 6, 4, 1, 3}},
        {"non-numbers and empties after numbers, in order",
         {"h,n", "x,abc", "x,5", "x,", "x,-1", "x", "x,\"\"", "x,zz"},
         {{number2}, true},
         {0, 4, 2, 1, 3, 5, 6, 7}},
        {"descending numbers keep non-numbers last",
         {"h,n", "x,abc", "x,5", "x,", "x,-1", "x,9"},
         {{number2Down}, true},
         {0, 5, 2, 4, 1, 3}},
        {"equal numbers keep their order",
         {"h,n", "a,01", "b,1", "c,1.0", "d,0"},
         {{number2}, true},
         {0, 4, 1, 2, 3}},
        {"exact beyond double precision",
         {"h,n", "a,12345678901234567890123", "b,12345678901234567890122"},
         {{number2}, true},
         {0, 2, 1}},
        {"short lines sort as an empty item",
         {"h,a,b", "1,x,y", "2", "3,a", "4,,z"},
         {{SortKey{2, false, SortCompare::Text}}, true},
         {0, 2, 4, 3, 1}},
        {"no header line: line 0 sorts too", {"c", "a", "b"}, {{text1}, false}, {1, 2, 0}},
        {"second and third keys break ties",
         {"h", "b,2,x", "a,2,y", "a,1,z", "a,2,w", "b,1,v"},
         {{text1, number2, SortKey{3, true, SortCompare::Text}}, true},
         {0, 3, 2, 4, 5, 1}},
        {"ties on non-numbers go to the next key",
         {"h", "b,x", "a,y", "c,5"},
         {{number2, text1}, true},
         {0, 3, 2, 1}},
        {"header alone or empty document", {"h"}, {{text1}, true}, {0}},
        {"empty document", {}, {{text1}, true}, {}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortedOrder(TextLines(c.lines), c.request), c.order);
    }
}

TEST(SortLines, LinesMoveWholeSharingTheirBytes)
{
    // The second items read as 1200, 300 and no number, so the last two lines check that blanks,
    // quotes and commas affect the order but stay in the text.
    const TextLines lines{"名前,金額", "\"佐藤\",\"1,200\"", "鈴木,  300 ", "田中,abc"};
    const TextLines sorted = sortLines(lines, {{SortKey{2, false, SortCompare::Number}}, true});
    // Stops here on a wrong count, since the lines are indexed below.
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted, (std::vector<std::string>{"名前,金額", "鈴木,  300 ", "\"佐藤\",\"1,200\"",
                                                "田中,abc"}));
    // The same bytes, not copies of them.
    EXPECT_EQ(sorted[1].data(), lines[2].data());
    EXPECT_EQ(sorted[0].data(), lines[0].data());
}

} // namespace
