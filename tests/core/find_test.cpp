#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/find.h"
#include "core/whole_number.h"
#include "recording_messages.h"

namespace {

TEST(Find, SearchesBytesExactlyFromTheStartLineWithoutWrapping)
{
    // 表 is 0x95 0x5C in CP932: its second byte is the backslash.
    const std::vector<std::string> lines{
        "name,\"a,b\"", // 0
        "xABCx",        // 1
        "1,abc",        // 2
        "\x95\x5C",     // 3
        "2,abc,x",      // 4
        "last",         // 5
    };
    const struct {
        int from;
        const char *text;
        int hit;
    } cases[] = {
        {2, "abc", 2},                    // the start line itself is searched
        {3, "abc", 4},    {5, "abc", -1}, // no wrap back to line 2
        {0, "ABC", 1},                    // letter case counts
        {1, "abc", 2},                    // 'xABCx' does not hold 'abc'
        {1, ",", 2},                      // commas are searched like any byte
        {0, "a,b", 0},                    // a text may span items and quotes
        {0, "\\", -1},                    // not the trail byte of a double-byte character
        {0, "", -1},                      // the empty text never hits
        {-1, "name", 0},                  // no selected line: from the first line
        {6, "last", -1},                  // past the end
        {0, "last!", -1},                 // longer than the line
    };
    for (const auto &c : cases)
        EXPECT_EQ(findLine(lines, c.from, c.text), c.hit) << c.from << " '" << c.text << "'";
    EXPECT_EQ(findLine({}, 0, "a"), -1);
}

TEST(Find, MatchesAtEveryPlaceOfTheLine)
{
    // The search looks for one byte of the text first (the one rarest in the document) and
    // compares the whole text around it: a match at either end, or after a near miss, counts.
    const struct {
        std::vector<std::string> lines;
        const char *text;
        int hit;
    } cases[] = {
        {{"zzzz", "qab"}, "ab", 1},          // at the end
        {{"zzzz", "abq"}, "ab", 1},          // at the start
        {{"zzzz", "ab"}, "ab", 1},           // the whole line
        {{"aaaa", "aaab"}, "aab", 1},        // after a near miss that overlaps it
        {{"abababab", "ababba"}, "abba", 1}, // every byte of the text is frequent
        {{"bbbbbbba"}, "ab", -1},
        {{"a\\b", "\x95\x5C"}, "\\", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findLine(c.lines, 0, c.text), c.hit) << c.text;
}

TEST(Find, HitsOnlyWholeCharacters)
{
    // ア 83 41, ァ 83 40, ポ 83 7C, 表 95 5C, 能 94 5C, 予 97 5C: each second byte is an ASCII
    // character, which a search for that character must not take for one.
    const struct {
        std::vector<std::string> lines;
        std::string text;
        int hit;
    } cases[] = {
        {{"\x83\x41\x83\x43\x83\x45"}, "A", -1},      // アイウ
        {{"\x83\x40"}, "@", -1},                      // ァ
        {{"\x83\x7c"}, "|", -1},                      // ポ
        {{"\x95\x5c", "\x94\x5c\x97\x5c"}, "\\", -1}, // 表, 能予
        {{"\x95\x5c", "C:\\x"}, "\\", 1},             // a real backslash
        {{"\x95\x5c\\"}, "\\", 0},                    // right after 表
        {{"\x83\x41"
          "A"},
         "A",
         0}, // after ア, an A of its own
        {{"\x83\x41", ",A"}, "A", 1},
        // A two-byte text only on the line's own boundaries: 41 83 is the middle of アア,
        // and 83 41 in ＜A (81 83 41) begins on the trail byte of ＜.
        {{"\x83\x41\x83\x41"}, "\x41\x83", -1},
        {{"\x81\x83\x41"}, "\x83\x41", -1}, // ＜ then A: 83 is a trail
        {{"\x81\x83\x41", "x\x83\x41"}, "\x83\x41", 1},
        {{"\x83\x41\x83\x41"}, "\x83\x41\x83\x41", 0},
        // A lone lead byte in the text is not the first half of a character of the line.
        {{"\x83\x41", "\x83"}, "\x83", 1},
        // A lead byte without a pair stands alone, and the byte after it is a character.
        {{"\x83,"}, ",", 0},
        {{"\x81\xad"
          "A"},
         "A",
         0}, // 81 AD is no CP932 character: each byte stands alone
        {{"\x81\xad"}, "\xad", 0},
        // Half-width katakana are single bytes: ｱ after ｱ is a character of its own.
        {{"\xb1\xb1"}, "\xb1", 0},
        // The walk starts anew on every line.
        {{"\x83", "A"}, "A", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findLine(c.lines, 0, c.text), c.hit) << testing::PrintToString(c.text);
}

TEST(Find, FoldedAByteThatIsNoCharacterStaysACharacterOfItsOwn)
{
    // 83 DB, 81 D8 and 98 82 are no CP932 characters: the lead byte stands alone (shown as
    // [83] here), and the character after it folds on its own: ﾛ DB to ロ 83 8D, ﾘ D8 to
    // リ 83 8A, Ａ 82 60 to A 41. The folded bytes 83 83, 81 83 and 98 41 would read as ャ, ＜
    // and 蓮, characters the line does not hold, and hide the folded ones it does.
    const struct {
        std::string line;
        std::string text;
        std::optional<LineMatch> match; // with folding
    } cases[] = {
        {"\x83\xDB\xD2z", "\x83\x83", std::nullopt},   // ャ in [83]ﾛﾒz
        {"\x98\x82\x60", "\x98\x41", std::nullopt},    // 蓮 in [98]Ａ
        {"\x81\xD8", "\x83\x8A", LineMatch{1, 1}},     // リ finds the ﾘ of [81]ﾘ
        {"\xDA\x81\xD8\xCC", "\xCC", LineMatch{3, 1}}, // ﾌ after ﾚ[81]ﾘ
        {"\x98\x82\x60", "A", LineMatch{1, 2}},        // A finds the Ａ of [98]Ａ
        // The same holds for the text: [83]ﾛ is two characters, ャ[8D] two others.
        {"\x83\x83\x8D", "\x83\xDB", std::nullopt},
        {"a\x83\xDB", "\x83\xDB", LineMatch{1, 2}},
        {"a\x83\xDB", "\x83\x83\x8D", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::string name = testing::PrintToString(c.line) + " "
                                 + testing::PrintToString(c.text);
        const std::vector<std::string> lines{"h", c.line};
        const int hit = c.match ? 1 : -1;
        const FindRule fold{true};
        EXPECT_EQ(findLine(lines, 0, c.text, fold), hit) << name;
        EXPECT_EQ(findLineBackward(lines, 1, c.text, fold), hit) << name;
        EXPECT_EQ(findAllLines(lines, c.text, fold),
                  c.match ? std::vector<int>{1} : std::vector<int>{})
            << name;
        const std::optional<LineMatch> m = matchInLine(c.line, c.text, fold);
        EXPECT_EQ(m.has_value(), c.match.has_value()) << name;
        if (m && c.match) {
            EXPECT_EQ(m->begin, c.match->begin) << name;
            EXPECT_EQ(m->length, c.match->length) << name;
        }
    }
}

TEST(Find, RecentEntriesMoveDownEvenWhenEqual)
{
    std::array<std::string, 4> h{"", "", "", ""};
    pushRecent(h, "abc");
    EXPECT_EQ(h, (std::array<std::string, 4>{"", "abc", "", ""}));
    pushRecent(h, "abc");
    pushRecent(h, "x");
    EXPECT_EQ(h, (std::array<std::string, 4>{"", "x", "abc", "abc"}));
    pushRecent(h, "");
    EXPECT_EQ(h, (std::array<std::string, 4>{"", "", "x", "abc"}));
}

TEST(Find, JumpLineStopsAtTheLastLine)
{
    EXPECT_EQ(jumpLine(0, 20), 0);
    EXPECT_EQ(jumpLine(19, 20), 19);
    EXPECT_EQ(jumpLine(50, 20), 19);
    EXPECT_EQ(jumpLine(9999, 1), 0);
    EXPECT_EQ(jumpLine(-1, 20), std::nullopt);
    EXPECT_EQ(jumpLine(0, 0), std::nullopt); // a document of no lines has none to select
}

TEST(WholeNumber, BlanksSignDecimalOrHexAfterDollar)
{
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases{
        {"0", 0},
        {"+0", 0},
        {"-0", 0},
        {"  12", 12},
        {"-1", -1},
        {"00042", 42},
        {"$FFFF", 65535},
        {"$ff", 255},
        {"-$10", -16},
        {" +$a", 10},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"     ", std::nullopt},
        {"abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"$", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"$-1", std::nullopt},
        {"0x10", std::nullopt},
        {"$G", std::nullopt},
        {"\t5", std::nullopt},
        {"1.0", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"\x82\x4F", std::nullopt}, // a full-width digit is no digit
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(parseWholeNumber(text), value) << "'" << text << "'";
}

TEST(WholeNumber, RefusalIsOneErrorBoxNamingTheText)
{
    RecordingMessages msgs;
    EXPECT_EQ(convertWholeNumber("$1F", "$1F", msgs), 31);
    EXPECT_TRUE(msgs.boxes.empty());
    EXPECT_EQ(convertWholeNumber("1a", "1a", msgs), std::nullopt);
    EXPECT_EQ(convertWholeNumber("", "", msgs), std::nullopt);
    ASSERT_EQ(msgs.boxes.size(), 2u);
    EXPECT_EQ(msgs.boxes[0].kind, MsgKind::Error);
    EXPECT_EQ(msgs.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(msgs.boxes[0].text, "'1a' は整数ではありません");
    EXPECT_EQ(msgs.boxes[1].text, "'' は整数ではありません");
}

} // namespace
