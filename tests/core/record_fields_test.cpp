#include <string>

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
        {"\x82\xa0\x82\xa0", 2, false},   // after whole characters
        {"\x82\xa0\x82\xa0", 3, true},    // through the second
        {"a\x82\xa0", 2, true},
        {"\x82\xa0\x82", 3, false},        // the text ends there: nothing is cut
        {"\x82" "a\x82\xa0", 2, false},   // 82 61 is a pair, 82 A0 the next
        {"\x80\x82\xa0", 2, true},        // 80 stands alone
        {"\x82\x20\x82\xa0", 1, false},   // 82 without a trail byte is no pair
        {"\xb1\x82\xa0", 2, true},        // half-width katakana stand alone
        {"abc", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutsThroughCharacter(c.text, c.n), c.through) << c.text << " " << c.n;
}
