// The folding of half-width and full-width forms, and find, find previous and the list of
// hits with it. The expected forms are written here as Unicode text and turned into CP932 by
// the system's converter, so the table is checked against what the characters are.
#include <iconv.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/find.h"
#include "core/width_fold.h"

namespace {

std::string cp932(const std::string &utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 2 + 4, '\0');
    char *src = in.data();
    char *dst = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<std::size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

// The half-width katakana 0xA1 .. 0xDF and what each of them is in full width.
const char *const kFullForms[] = {
    "。", "「", "」", "、", "・", "ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ッ", "ー",
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
    "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ",
    "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン", "゛", "゜",
};

// With ﾞ and ﾟ after them, the kana that CP932 holds a voiced form of.
const struct {
    const char *half;
    const char *voiced;
} kVoicedForms[] = {
    {"ｳﾞ", "ヴ"}, {"ｶﾞ", "ガ"}, {"ｷﾞ", "ギ"}, {"ｸﾞ", "グ"}, {"ｹﾞ", "ゲ"}, {"ｺﾞ", "ゴ"},
    {"ｻﾞ", "ザ"}, {"ｼﾞ", "ジ"}, {"ｽﾞ", "ズ"}, {"ｾﾞ", "ゼ"}, {"ｿﾞ", "ゾ"}, {"ﾀﾞ", "ダ"},
    {"ﾁﾞ", "ヂ"}, {"ﾂﾞ", "ヅ"}, {"ﾃﾞ", "デ"}, {"ﾄﾞ", "ド"}, {"ﾊﾞ", "バ"}, {"ﾋﾞ", "ビ"},
    {"ﾌﾞ", "ブ"}, {"ﾍﾞ", "ベ"}, {"ﾎﾞ", "ボ"}, {"ﾊﾟ", "パ"}, {"ﾋﾟ", "ピ"}, {"ﾌﾟ", "プ"},
    {"ﾍﾟ", "ペ"}, {"ﾎﾟ", "ポ"},
};

TEST(WidthFold, EveryHalfWidthKanaWithAndWithoutItsMarks)
{
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const std::string half(1, static_cast<char>(b));
        const std::string full = cp932(kFullForms[b - 0xA1]);
        EXPECT_EQ(foldedWidth(half), full) << std::hex << b;
        // The full-width form is the folded one: it folds to itself.
        EXPECT_EQ(foldedWidth(full), full) << std::hex << b;
        for (const char *mark : {"ﾞ", "ﾟ"}) {
            const std::string marked = half + cp932(mark);
            std::string expected = foldedWidth(half) + foldedWidth(cp932(mark));
            for (const auto &v : kVoicedForms)
                if (cp932(v.half) == marked)
                    expected = cp932(v.voiced);
            EXPECT_EQ(foldedWidth(marked), expected) << std::hex << b << " " << mark;
        }
    }
}

TEST(WidthFold, FullWidthAsciiBecomesAsciiAndTheRestStays)
{
    const struct {
        const char *text;
        const char *folded;
    } cases[] = {
        {"ＡＢＣａｂｃ", "ABCabc"}, // letter case stays
        {"０１２３４５６７８９", "0123456789"},
        {"！＃＄％＆（）＊＋，－．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～",
         "!#$%&()*+,-./:;<=>?@[\\]^_`{|}~"},
        {"　", " "},                        // the ideographic space
        {"東京都ﾁﾖﾀﾞ区", "東京都チヨダ区"}, // kanji stay, kana fold
        {"ﾜﾞ", "ワ゛"},                     // no voiced ワ in CP932
        {"ABC,\"x\"", "ABC,\"x\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(foldedWidth(cp932(c.text)), cp932(c.folded)) << c.text;
    // Both codes of the full-width quote and apostrophe.
    EXPECT_EQ(foldedWidth("\xFA\x57\xEE\xFC\xFA\x56\xEE\xFB"), "\"\"''");
    // A lone lead byte, an invalid byte and a lead byte at the end stay as they are.
    EXPECT_EQ(foldedWidth("\x81"
                          "a\xFF\x82"),
              "\x81"
              "a\xFF\x82");
}

TEST(WidthFold, OriginsNameTheCharacterEachFoldedByteCameFrom)
{
    std::string out;
    std::vector<std::uint16_t> origins;
    foldWidth(cp932("aﾊﾞＡｱ"), out, &origins);
    EXPECT_EQ(out, cp932("aバAア"));
    // a: 0; ﾊﾞ: 1 (two bytes); Ａ: 3 (one byte); ｱ: 5 (two bytes); the end: 6.
    EXPECT_EQ(origins, (std::vector<std::uint16_t>{0, 1, 1, 3, 5, 5, 6}));
}

TEST(WidthFold, FindsEachFormByTheOtherOnlyWhenAsked)
{
    const std::vector<std::string> lines{
        cp932("氏名,ﾌﾘｶﾞﾅ"),     // 0
        cp932("山田,ﾔﾏﾀﾞ"),      // 1
        cp932("ｶﾞｽ,ＡＢＣ１２"), // 2
        cp932("バス,abc12"),     // 3
        cp932("ﾊ,ハ"),           // 4
    };
    const FindRule fold{true};
    const struct {
        const char *text;
        int from;
        int plain, folded;
    } cases[] = {
        {"ヤマダ", 0, -1, 1}, {"ﾔﾏﾀﾞ", 0, 1, 1},     {"ガス", 0, -1, 2},
        {"ABC1", 0, -1, 2},   {"ＡＢＣ", 3, -1, -1}, // letter case counts: abc is not ＡＢＣ
        {"ハ", 0, 4, 4},                             // バ holds no ハ
        {"ﾊﾞ", 0, -1, 3},                            // バ
        {"ﾀ", 0, 1, -1}, // ﾀ is a character of ﾀﾞ; folded, ﾀﾞ is ダ, which holds no タ
    };
    for (const auto &c : cases) {
        EXPECT_EQ(findLine(lines, c.from, cp932(c.text)), c.plain) << c.text;
        EXPECT_EQ(findLine(lines, c.from, cp932(c.text), fold), c.folded) << c.text;
    }
}

TEST(WidthFold, FindBackwardAndEveryHitFollowTheSameRule)
{
    const std::vector<std::string> lines{"h", "ab", cp932("ａｂ"), "x", "ab", "\x95\x5C"};
    EXPECT_EQ(findLineBackward(lines, 3, "ab"), 1);
    EXPECT_EQ(findLineBackward(lines, 3, "ab", FindRule{true}), 2);
    EXPECT_EQ(findLineBackward(lines, 1, "ab"), 1);  // the start line itself is searched
    EXPECT_EQ(findLineBackward(lines, 0, "ab"), -1); // no wrap to the last line
    EXPECT_EQ(findLineBackward(lines, 99, "ab"), 4); // past the end: from the last line
    EXPECT_EQ(findLineBackward(lines, 5, "\\"), -1); // whole characters only
    EXPECT_EQ(findLineBackward(lines, -1, "h"), -1);
    EXPECT_EQ(findLineBackward(lines, 4, ""), -1);
    EXPECT_EQ(findAllLines(lines, "ab"), (std::vector<int>{1, 4}));
    EXPECT_EQ(findAllLines(lines, "ab", FindRule{true}), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(findAllLines(lines, "").empty());
    EXPECT_TRUE(findAllLines({}, "ab").empty());
}

TEST(WidthFold, TheMatchNamesTheBytesOfTheLine)
{
    const struct {
        std::string line;
        std::string text;
        bool fold;
        std::size_t begin, length;
    } cases[] = {
        {"1,abc,abc", "abc", false, 2, 3},           // the first match
        {cp932("ア,A"), "A", false, 3, 1},           // not the trail byte of ア
        {cp932("x,ﾊﾞｽ"), cp932("バス"), true, 2, 3}, // ﾊﾞ and ｽ: three bytes
        {cp932("ＡＢ,c"), "B,", true, 2, 3},         // Ｂ and the comma
    };
    for (const auto &c : cases) {
        const std::optional<LineMatch> m = matchInLine(c.line, c.text, FindRule{c.fold});
        ASSERT_TRUE(m) << c.line;
        EXPECT_EQ(m->begin, c.begin) << c.line;
        EXPECT_EQ(m->length, c.length) << c.line;
    }
    EXPECT_FALSE(matchInLine(cp932("ア"), "A"));
    EXPECT_FALSE(matchInLine("abc", ""));
}

} // namespace
