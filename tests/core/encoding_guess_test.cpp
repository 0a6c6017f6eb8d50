/*
 * Checks the guess that a file's bytes are UTF-8 or UTF-16 rather than Shift-JIS, and the source
 * wrapper that lets the first bytes be looked at before reading. The guess is run over a table of
 * byte strings. The wrapper is read to its end with several peek sizes, then over a source that
 * fails partway.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/encoding_guess.h"
#include "memory_source.h"

namespace {

using namespace std::string_literals;

TEST(EncodingGuess, NamesUtf8AndUtf16AndLeavesShiftJisAlone)
{
    struct Case {
        const char *name;
        std::string bytes;
        // Tells whether the bytes are the entire file. The same "a,\xe5\x95\x86\xe5\x93" is UTF-8
        // when more may follow, but None when the file really ends inside the character.
        bool whole;
        OtherEncoding expected;
    };
    // Strings with a NUL inside need the s suffix: as a plain literal, "a\0,\0b\0" would end after
    // "a".
    const std::vector<Case> cases{
        {"shift-jis text", "\x8f\xa4\x95\x69,\x96\xbc\x91\x4f\r\n\xb1\xb2,\xc3\xde\r\n", true,
         OtherEncoding::None},
        {"ascii only", "a,b\r\n1,2\r\n", true, OtherEncoding::None},
        {"empty", "", true, OtherEncoding::None},
        {"utf-8 with a mark",
         "\xef\xbb\xbf"
         "a,b\r\n",
         true, OtherEncoding::Utf8},
        {"utf-8 without a mark", "\xe5\x95\x86\xe5\x93\x81,\xe5\x90\x8d\xe5\x89\x8d\n", true,
         OtherEncoding::Utf8},
        {"utf-8 cut at the end of the read", "a,\xe5\x95\x86\xe5\x93", false, OtherEncoding::Utf8},
        {"a cut sequence in a whole file", "a,\xe5\x95\x86\xe5\x93", true, OtherEncoding::None},
        {"overlong form", "\xc0\xaf,\xe0\x80\xaf", true, OtherEncoding::None},
        {"surrogate", "\xed\xa0\x80", true, OtherEncoding::None},
        {"valid utf-8 then shift-jis", "\xe5\x95\x86,\x82\xa0", true, OtherEncoding::None},
        {"utf-16 le mark",
         "\xff\xfe"
         "a\0,\0b\0"s,
         true, OtherEncoding::Utf16},
        {"utf-16 be mark", "\xfe\xff\0a\0,\0b"s, true, OtherEncoding::Utf16},
        {"utf-16 without a mark", "a\0,\0b\0\r\0\n\0"s, true, OtherEncoding::Utf16},
        {"one stray nul", "a,b\0c\r\n1,2\r\n"s, true, OtherEncoding::None},
        {"utf-16 be without a mark", "\0a\0,\0b\0\r\0\n"s, true, OtherEncoding::Utf16},
        {"utf-16 of japanese and ascii", "\xe5\x65\x2c\0\x2c\x67\x0d\0\x0a\0"s, true,
         OtherEncoding::Utf16},
        {"a file of zeros", std::string(4096, '\0'), true, OtherEncoding::None},
        {"zeros cut short", std::string(4095, '\0'), false, OtherEncoding::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(guessOtherEncoding(c.bytes, c.whole), c.expected) << c.name;

    EXPECT_NE(otherEncodingQuestion(OtherEncoding::Utf8).find("UTF-8"), std::string::npos);
    EXPECT_NE(otherEncodingQuestion(OtherEncoding::Utf16).find("UTF-16"), std::string::npos);
}

TEST(EncodingGuess, APeekedSourceGivesEveryByteOnce)
{
    // Multiples of 7 run through all 256 byte values before repeating, so a block lost, doubled or
    // moved at the seam between head and source would show.
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>(i * 7);
    // No peek, a short one, one a byte short of the 3000, and one past the end, where the head is
    // the whole content.
    for (std::size_t peek :
         {std::size_t{0}, std::size_t{10}, std::size_t{2999}, std::size_t{5000}}) {
        MemorySource src(bytes, 64);
        PeekedSource peeked(src, peek);
        EXPECT_EQ(peeked.head(), bytes.substr(0, peek));
        EXPECT_EQ(peeked.whole(), peek > bytes.size());
        std::string got;
        char buf[100];
        for (std::ptrdiff_t n; (n = peeked.read(buf, sizeof buf)) > 0;)
            got.append(buf, static_cast<std::size_t>(n));
        EXPECT_EQ(got, bytes) << peek;
    }

    // The source fails after 100 bytes, inside the peek of 1000. Those 100 must still be handed
    // out before the reader sees the negative result.
    MemorySource failing(bytes, 64, 100);
    PeekedSource peeked(failing, 1000);
    EXPECT_TRUE(peeked.failed());
    char buf[200];
    EXPECT_EQ(peeked.read(buf, sizeof buf), 100);
    EXPECT_LT(peeked.read(buf, sizeof buf), 0);
}

} // namespace
