#include "core/width_fold.h"

#include <array>

#include "core/characters.h"

namespace {

// The one table of the folding, by CP932 code.

// Full-width katakana and punctuation of the half-width katakana 0xA1 .. 0xDF, in order.
constexpr std::array<std::uint16_t, 63> kHalfKana{
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, // ｡｢｣､･ｦｧｨ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B, // ｩｪｫｬｭｮｯｰ
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, // ｱｲｳｴｵｶｷｸ
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, // ｹｺｻｼｽｾｿﾀ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,         // ﾙﾚﾛﾜﾝﾞﾟ
};

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// The voiced full-width katakana of a half-width one followed by ﾞ, 0 when CP932 has none:
// ｶ .. ﾄ and ﾊ .. ﾎ take the code after their own, ｳ takes ヴ.
std::uint16_t voiced(unsigned char kana)
{
    if (kana == 0xB3)
        return 0x8394;
    if ((kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE))
        return static_cast<std::uint16_t>(kHalfKana[kana - 0xA1] + 1);
    return 0;
}

// The semi-voiced one of ﾊ .. ﾎ followed by ﾟ, two codes after their own.
std::uint16_t semiVoiced(unsigned char kana)
{
    if (kana >= 0xCA && kana <= 0xCE)
        return static_cast<std::uint16_t>(kHalfKana[kana - 0xA1] + 2);
    return 0;
}

struct FullWidthAscii {
    std::uint16_t code;
    char ascii;
};

// The full-width forms of ASCII that CP932 holds (two of them twice, in the NEC-selected and
// the IBM extensions), with the ideographic space.
constexpr FullWidthAscii kFullWidthAscii[] = {
    {0x8140, ' '}, {0x8143, ','},  {0x8144, '.'}, {0x8146, ':'},  {0x8147, ';'}, {0x8148, '?'},
    {0x8149, '!'}, {0x814D, '`'},  {0x814F, '^'}, {0x8151, '_'},  {0x815E, '/'}, {0x815F, '\\'},
    {0x8160, '~'}, {0x8162, '|'},  {0x8169, '('}, {0x816A, ')'},  {0x816D, '['}, {0x816E, ']'},
    {0x816F, '{'}, {0x8170, '}'},  {0x817B, '+'}, {0x817C, '-'},  {0x8181, '='}, {0x8183, '<'},
    {0x8184, '>'}, {0x8190, '$'},  {0x8193, '%'}, {0x8194, '#'},  {0x8195, '&'}, {0x8196, '*'},
    {0x8197, '@'}, {0xEEFB, '\''}, {0xEEFC, '"'}, {0xFA56, '\''}, {0xFA57, '"'},
};

// ASCII of a full-width character by its trail byte, for the leads 0x81 and 0x82 (letters
// and digits are runs of 0x82); 0 where there is none.
struct AsciiTable {
    std::array<char, 256> lead81{};
    std::array<char, 256> lead82{};
    AsciiTable()
    {
        for (const FullWidthAscii &f : kFullWidthAscii)
            if (f.code >> 8 == 0x81)
                lead81[f.code & 0xFF] = f.ascii;
        for (int i = 0; i < 10; ++i)
            lead82[0x4F + i] = static_cast<char>('0' + i);
        for (int i = 0; i < 26; ++i) {
            lead82[0x60 + i] = static_cast<char>('A' + i);
            lead82[0x81 + i] = static_cast<char>('a' + i);
        }
    }
};

char asciiOf(unsigned char lead, unsigned char trail)
{
    static const AsciiTable table;
    if (lead > 0x82 && lead != 0xEE && lead != 0xFA)
        return 0;
    if (lead == 0x81)
        return table.lead81[trail];
    if (lead == 0x82)
        return table.lead82[trail];
    if (lead == 0xEE || lead == 0xFA)
        for (const FullWidthAscii &f : kFullWidthAscii)
            if (f.code == (lead << 8 | trail))
                return f.ascii;
    return 0;
}

} // namespace

bool mayFoldWidth(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

bool foldWidth(std::string_view text, std::string &out, std::vector<std::uint16_t> *origins)
{
    const CharacterRule &rule = CharacterRule::cp932();
    const std::size_t size = text.size();
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    // A character never folds to more than two bytes from one: room for all of them, written
    // through a pointer and cut to what was written at the end. Every search folds every
    // line, so this loop is the cost of a search that folds.
    const std::size_t start = out.size();
    out.resize(start + 2 * size);
    auto *const first = reinterpret_cast<unsigned char *>(out.data() + start);
    unsigned char *o = first;
    // Where the folded character after a lone lead byte begins, and whether one joined it.
    const unsigned char *afterLoneLead = nullptr;
    bool walksAsFolded = true;
    std::size_t i = 0;
    while (i < size) {
        unsigned char *const before = o;
        const unsigned char c = in[i];
        std::size_t used = 1;
        if (c < 0x80) {
            *o++ = c;
        } else if (c >= 0xA1 && c <= 0xDF) {
            const unsigned char next = i + 1 < size ? in[i + 1] : 0;
            std::uint16_t code = 0;
            if (next == kVoicedMark)
                code = voiced(c);
            else if (next == kSemiVoicedMark)
                code = semiVoiced(c);
            if (code != 0)
                used = 2;
            else
                code = kHalfKana[c - 0xA1];
            *o++ = static_cast<unsigned char>(code >> 8);
            *o++ = static_cast<unsigned char>(code & 0xFF);
        } else if (i + 1 < size && rule.pairs(c, in[i + 1])) {
            used = 2;
            const unsigned char trail = in[i + 1];
            if (const char a = asciiOf(c, trail)) {
                *o++ = static_cast<unsigned char>(a);
            } else {
                *o++ = c;
                *o++ = trail;
            }
        } else {
            *o++ = c;
            if (rule.isLead(c))
                afterLoneLead = o;
        }
        if (before == afterLoneLead && rule.pairs(before[-1], *before))
            walksAsFolded = false;
        if (origins)
            origins->insert(origins->end(), static_cast<std::size_t>(o - before),
                            static_cast<std::uint16_t>(i));
        i += used;
    }
    out.resize(start + static_cast<std::size_t>(o - first));
    if (origins)
        origins->push_back(static_cast<std::uint16_t>(size));
    return walksAsFolded;
}

std::string foldedWidth(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    foldWidth(text, out);
    return out;
}
