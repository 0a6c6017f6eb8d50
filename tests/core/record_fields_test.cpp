#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_fields.h"

TEST(RecordFields, CutThroughADoubleByteCharacter)
{
    const struct {
        std::string text;
        std::size_t n;
        bool through;
    } cases[] = {
        {"abc", 2, false},
        {"\x82\xa0\x82\xa0", 2, false}, // after whole characters
        {"\x82\xa0\x82\xa0", 3, true},  // through the second
        {"a\x82\xa0", 2, true},
        {"\x82\xa0\x82", 3, false}, // the text ends there: nothing is cut
        {"\x82"
         "a\x82\xa0",
         2, false},                     // 82 61 is a pair, 82 A0 the next
        {"\x80\x82\xa0", 2, true},      // 80 stands alone
        {"\x82\x20\x82\xa0", 1, false}, // 82 without a trail byte is no pair
        {"\xb1\x82\xa0", 2, true},      // half-width katakana stand alone
        {"abc", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutsThroughCharacter(c.text, c.n), c.through) << c.text << " " << c.n;
}

TEST(RecordFields, JoinedFieldsReadBackOnlyWithoutSeparatorsOfTheirOwn)
{
    // Each case: the fields, the first with a stray quote, whether each holds a bare comma,
    // whether the plain join reads back as those fields.
    const struct {
        std::vector<std::string> fields;
        int strayQuote;
        std::vector<bool> bareComma;
        bool readsBack;
    } cases[] = {
        {{"a", "b", ""}, 0, {false, false, false}, true},
        {{"\x8e\x8a\x8b\x7d,\x90\xdc\x95\xd4", "x"}, 0, {true, false}, false}, // 至急,折返し
        {{"\"x,y\"", "z"}, 0, {false, false}, true},
        {{"a\"\"b,c"}, 0, {true}, false}, // two quotes before the comma
        {{"ok", "5\"", "b"}, 2, {false, false, false}, false},
        {{"\"x,y", "z"}, 1, {false, false}, false},    // every comma behind the lone quote
        {{"\x82\x22", "q"}, 1, {false, false}, false}, // 0x22 is a quote, not a trail byte
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fieldWithStrayQuote(c.fields), c.strayQuote) << joinFields(c.fields);
        for (std::size_t k = 0; k < c.fields.size(); ++k)
            EXPECT_EQ(holdsBareComma(c.fields[k]), c.bareComma[k]) << c.fields[k];
        EXPECT_EQ(splitsBackInto(joinFields(c.fields), c.fields), c.readsBack)
            << joinFields(c.fields);
    }
}

TEST(RecordFields, AnEnclosedFieldIsOneItemWithItsQuotesPaired)
{
    for (const std::string field : {"a,b", "x,\"y,z\"", "\"\",", ","}) {
        const std::string enclosed = enclosedInQuotes(field);
        EXPECT_FALSE(holdsBareComma(enclosed)) << enclosed;
        const std::vector<std::string> fields{"1", enclosed, "3"};
        EXPECT_EQ(fieldWithStrayQuote(fields), 0) << enclosed;
        EXPECT_TRUE(splitsBackInto(joinFields(fields), fields)) << enclosed;
    }
    EXPECT_EQ(enclosedInQuotes("x,\"y\""), "\"x,\"\"y\"\"\"");
}
