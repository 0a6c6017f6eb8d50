#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/test_helpers.h"

#include "core/characters.h"
#include "platform/codec.h"

namespace {

std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

struct DecodeCase {
    std::string bytes;
    std::u16string text;
};

} // namespace

TEST(Codec, DecodesTheBytesThatDifferBetweenShiftJisVariants)
{
    const DecodeCase cases[] = {
        {"\\", u"\\"},                // 0x5C stays the backslash, not the yen sign
        {"~", u"~"},                  // 0x7E stays the tilde, not the overline
        {bytesOf({0x80}), u"\uF780"}, // not CP932: kept as a raw byte
        {bytesOf({0xA0}), u"\uF7A0"},
        {bytesOf({0xFD, 0xFE, 0xFF}), u"\uF7FD\uF7FE\uF7FF"},
        {bytesOf({0xA1, 0xDF}), u"\uFF61\uFF9F"},   // half-width katakana
        {bytesOf({0xED, 0x40}), u"\u7E8A"},         // NEC-selected IBM extension
        {bytesOf({0xFA, 0x5C}), u"\u7E8A"},         // IBM extension, same character
        {bytesOf({0x81, 0x5F}), u"\uFF3C"},         // trail byte 0x5C is part of the pair
        {bytesOf({0x95, 0x5C}), u"\u8868"},         // 表
        {bytesOf({0x81}), u"\uF781"},               // lead byte at the end
        {bytesOf({0x81, 0x20, 0x41}), u"\uF781 A"}, // lead byte without a valid trail
        {bytesOf({0x81, 0x7F, 0x81, 0x40}), u"\uF781\u007F\u3000"},
        {bytesOf({0x00, 0x1A, 0x1C, 0x7F}), std::u16string(u"\u0000\u001A\u001C\u007F", 4)},
    };
    for (const DecodeCase &c : cases) {
        EXPECT_EQ(cp932::decode(c.bytes), QString::fromStdU16String(c.text)) << hex(c.bytes);
    }
}

TEST(Codec, TextForOtherProgramsLeavesOutWhatIsNoCharacter)
{
    struct Case {
        std::string bytes;
        std::u16string text;
        std::size_t dropped;
    };
    const Case cases[] = {
        {"plain", u"plain", 0},
        {"\x96\xbc\x91\x4f", u"\u540d\u524d", 0}, // 名前
        {"a\x80"
         "b",
         u"ab", 1},
        {"\xfd\xfe\xff", u"", 3},
        {"x\x81", u"x", 1},         // a lead byte at the end
        {"\x81\t", u"\t", 1},       // a lead byte before a byte that is no trail
        {"\x81\x41", u"\u3001", 0}, // 、
        {"\xf0\x40", u"\ue000", 0}, // a user-defined character is a character
    };
    for (const Case &c : cases) {
        std::size_t dropped = 99;
        EXPECT_EQ(cp932::decodeDroppingInvalid(c.bytes, dropped), QString::fromStdU16String(c.text))
            << hex(c.bytes);
        EXPECT_EQ(dropped, c.dropped) << hex(c.bytes);
    }
}

TEST(Codec, EverySingleByteComesBack)
{
    for (int b = 0; b < 256; ++b) {
        const std::string in(1, static_cast<char>(b));
        const QString text = cp932::decode(in);
        ASSERT_EQ(text.size(), 1) << b;
        std::string out;
        ASSERT_TRUE(cp932::encode(text, out)) << b;
        EXPECT_EQ(out, in) << b;
    }
}

// Every two-byte sequence survives decode and encode, except the characters CP932 stores
// twice: those come back as the one form glibc encodes, which decodes to the same character.
// That is why widgets keep the original bytes of what the user did not edit.
TEST(Codec, EveryBytePairComesBackOrIsATwin)
{
    std::map<char16_t, std::set<std::string>> pairsOf; // valid pairs by their character
    int changed = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const std::string in = bytesOf({lead, trail});
            const QString text = cp932::decode(in);
            std::string out;
            ASSERT_TRUE(cp932::encode(text, out)) << hex(in);
            if (text.size() == 1
                && (text.at(0).unicode() < 0xF700 || text.at(0).unicode() > 0xF7FF))
                pairsOf[text.at(0).unicode()].insert(in);
            if (out != in) {
                ++changed;
                ASSERT_EQ(text.size(), 1) << hex(in);
                EXPECT_EQ(cp932::decode(out), text) << hex(in) << " -> " << hex(out);
            }
        }
    }
    // Each changed pair has a twin, and all twins encode to the same member of their group.
    int twins = 0;
    for (const auto &[ch, group] : pairsOf) {
        if (group.size() < 2 || group.begin()->size() != 2)
            continue;
        std::string out;
        ASSERT_TRUE(cp932::encode(QString(QChar(ch)), out));
        EXPECT_TRUE(group.count(out)) << hex(out);
        twins += static_cast<int>(group.size()) - 1;
    }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(changed, twins);

    std::string out;
    ASSERT_TRUE(cp932::encode(QString(QChar(0x7E8A)), out));
    EXPECT_EQ(hex(out), "FA5C");
    ASSERT_TRUE(cp932::encode(QString(QChar(0x2252)), out)); // ≒ at 81E0 and at 8790
    EXPECT_EQ(hex(out), "81E0");
}

TEST(Codec, ShowsTheCharactersOfTheCoreRule)
{
    // The find and the title cut count characters by the core's rule, and the user sees them
    // as decode shows them: the two must agree on every pair of bytes, a valid character or
    // a lead byte without its pair (81 AD), a trail byte of some lead or not.
    const CharacterRule &rule = CharacterRule::cp932();
    int pairs = 0;
    for (int lead = 0; lead < 256; ++lead) {
        EXPECT_EQ(cp932::decode(bytesOf({lead})).size(), 1) << lead;
        for (int trail = 0; trail < 256; ++trail) {
            const bool one = cp932::decode(bytesOf({lead, trail})).size() == 1;
            ASSERT_EQ(one, rule.pairs(static_cast<unsigned char>(lead),
                                      static_cast<unsigned char>(trail)))
                << hex(bytesOf({lead, trail}));
            pairs += one ? 1 : 0;
        }
    }
    EXPECT_GT(pairs, 7000);
    EXPECT_TRUE(rule.isLead(0x83) && rule.pairs(0x83, 0x41) && !rule.pairs(0x81, 0xAD));
    EXPECT_FALSE(rule.isLead(0xA0) || rule.isLead(0xB1) || rule.canTrail(0x3F)
                 || rule.canTrail(0x7F));
}

TEST(Codec, NothingEncodesToAnotherCharacter)
{
    // A character CP932 cannot hold must be refused, never swapped for a look-alike
    // (glibc writes U+00A2 as the full-width cent sign).
    int encodable = 0;
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString text(QChar(static_cast<char16_t>(u)));
        std::string out;
        if (!cp932::encode(text, out))
            continue;
        ++encodable;
        ASSERT_EQ(cp932::decode(out), cp932::storedForm(text))
            << std::hex << static_cast<unsigned>(u);
    }
    EXPECT_GT(encodable, 7000);
}

TEST(Codec, RefusesWhatCp932CannotHold)
{
    const char16_t lone[] = {0xD842, 0};
    for (const QString &text :
         {QString::fromUtf8("é"), QString::fromUtf8("😀"), QString::fromUtf8("𠮷"),
          QString::fromStdU16String(lone), QString::fromUtf8("abc¥"),
          QChar(0xF781) + QStringLiteral("@"), QString(QChar(0xF741))}) {
        std::string out;
        EXPECT_FALSE(cp932::encode(text, out)) << text.toStdString();
        EXPECT_FALSE(cp932::canEncode(text));
        EXPECT_EQ(cp932::byteLength(text), -1);
    }
    EXPECT_EQ(cp932::byteLength(QString::fromUtf8("ab漢ｱ")), 5);
    EXPECT_EQ(cp932::byteLength(QString()), 0);
    std::string out;
    ASSERT_TRUE(cp932::encode(QString::fromUtf8("a漢\uF780b"), out));
    EXPECT_EQ(hex(out), "618ABF8062");
}

TEST(Codec, JisFormsAreStoredAsTheirOneCode)
{
    const struct {
        char16_t typed;
        const char *code;
        char16_t readBack;
    } cases[] = {
        {0x301C, "8160", 0xFF5E}, {0x2212, "817C", 0xFF0D}, {0x2016, "8161", 0x2225},
        {0x2014, "815C", 0x2015}, {0x00A2, "8191", 0xFFE0}, {0x00A3, "8192", 0xFFE1},
        {0x00AC, "81CA", 0xFFE2},
    };
    for (const auto &c : cases) {
        const QString typed = QStringLiteral("a") + QChar(c.typed);
        std::string out;
        ASSERT_TRUE(cp932::encode(typed, out)) << std::hex << unsigned(c.typed);
        EXPECT_EQ(hex(out), std::string("61") + c.code);
        EXPECT_EQ(cp932::decode(out), QStringLiteral("a") + QChar(c.readBack));
        EXPECT_EQ(cp932::storedForm(typed), cp932::decode(out));
        // The code's own character encodes to the same code.
        ASSERT_TRUE(cp932::encode(QString(QChar(c.readBack)), out));
        EXPECT_EQ(hex(out), c.code);
    }
    // No text read from a file holds a JIS form: its stored form is itself.
    for (int lead = 0x81; lead < 256; ++lead) {
        for (int trail = 0x40; trail < 256; ++trail) {
            const QString t = cp932::decode(bytesOf({lead, trail}));
            ASSERT_EQ(cp932::storedForm(t), t) << hex(bytesOf({lead, trail}));
        }
    }
    // Look-alikes that glibc would write as another character stay refused: the yen sign and
    // the overline (5C and 7E are the backslash and the tilde here), the broken bar.
    for (char16_t u : {char16_t(0x00A5), char16_t(0x203E), char16_t(0x00A6)}) {
        std::string out;
        EXPECT_FALSE(cp932::encode(QString(QChar(u)), out))
            << std::hex << unsigned(u) << " " << hex(out);
    }
}

// Next to a byte that is no CP932 character, the bytes of an edit could join into another
// character. Every lead byte left raw, followed by every valid double-byte character, either
// reads back as itself or is refused, whether encoded whole or as an edit of the raw byte.
TEST(Codec, NoEditReadsBackAsOtherText)
{
    std::vector<QString> characters;
    for (int lead = 0x81; lead < 256; ++lead) {
        for (int trail = 0x40; trail < 256; ++trail) {
            const QString t = cp932::decode(bytesOf({lead, trail}));
            if (t.size() == 1)
                characters.push_back(t);
        }
    }
    ASSERT_GT(characters.size(), 7000u);
    int leads = 0;
    int refused = 0;
    for (int lead = 0x80; lead < 256; ++lead) {
        const std::string raw = bytesOf({lead});
        const QString rawText = cp932::decode(raw);
        if (cp932::decode(bytesOf({lead, 0x40})).size() != 2
            && cp932::decode(bytesOf({lead, 0x81})).size() != 2)
            continue; // no lead byte
        ++leads;
        for (const QString &c : characters) {
            for (const QString &text : {rawText + c, c + rawText}) {
                std::string out;
                if (cp932::encode(text, out)) {
                    ASSERT_TRUE(cp932::readsBackAs(out, text)) << lead << " " << hex(out);
                } else {
                    ++refused;
                }
                if (cp932::encodeEdit(raw, rawText, text, out)) {
                    ASSERT_TRUE(cp932::readsBackAs(out, text)) << lead << " " << hex(out);
                }
            }
        }
    }
    EXPECT_GT(leads, 50);
    EXPECT_GT(refused, 0);

    // The two faults seen: 81 with a typed "A" made 8141 "、"; EE EE DD gave EE FB F9.
    std::string out;
    EXPECT_FALSE(cp932::encodeEdit(bytesOf({0x81}), cp932::decode(bytesOf({0x81})),
                                   cp932::decode(bytesOf({0x81})) + QStringLiteral("A"), out));
    const std::string eeeedd = bytesOf({0xEE, 0xEE, 0xDD});
    const QString shown = cp932::decode(eeeedd);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_FALSE(cp932::encode(shown, out) && !cp932::readsBackAs(out, shown));
    // As an edit, the untouched bytes stay as they were.
    ASSERT_TRUE(cp932::encodeEdit(eeeedd, shown, shown + QStringLiteral("x"), out));
    EXPECT_EQ(hex(out), "EEEEDD78");
}

TEST(Codec, EditsKeepTheBytesAroundTheChange)
{
    // ED40 and FA5C show alike; an edit beside them keeps whichever the file held.
    const std::string original = bytesOf({0xED, 0x40, 'a', 0xFA, 0x5C});
    const QString text = cp932::decode(original);
    std::string out;
    ASSERT_TRUE(
        cp932::encodeEdit(original, text, text.left(1) + QStringLiteral("bc") + text.mid(2), out));
    EXPECT_EQ(hex(out), "ED406263FA5C");
    ASSERT_TRUE(cp932::encodeEdit(original, text, QString(), out));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(cp932::encodeEdit(original, text, text + QChar(0x301C), out));
    EXPECT_EQ(hex(out), "ED4061FA5C8160");
    EXPECT_FALSE(cp932::encodeEdit(original, text, text + QString::fromUtf8("é"), out));
}

TEST(Codec, LongTextsRoundTrip)
{
    std::string in;
    for (int i = 0; i < 2000; ++i)
        in += "\x8a\xbf,abc\xed\x40\x80";
    std::string out;
    ASSERT_TRUE(cp932::encode(cp932::decode(in), out));
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(cp932::decode(out), cp932::decode(in));
}

TEST(Codec, PathsAreTheSystemsBytes)
{
    const std::string path = "/tmp/データ/a.csv";
    EXPECT_EQ(displayPath(path), QString::fromUtf8("/tmp/データ/a.csv"));
    EXPECT_EQ(pathFromQString(displayPath(path)), path);
}
