#include "core/find.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/characters.h"
#include "core/width_fold.h"

namespace {

constexpr std::size_t kNoMatch = std::string_view::npos;

// The place in text whose byte is rarest in a sample of the lines to be searched. Scanning
// for that byte with memchr and comparing the whole text only where it occurs keeps a search
// over the largest document far below one frame, for Japanese text as for a text whose
// first byte fills every line.
std::size_t anchorOf(const TextLines &lines, int from, int to, std::string_view text)
{
    std::array<std::uint32_t, 256> seen{};
    const int count = to - from;
    const int samples = count < 64 ? count : 64;
    for (int s = 0; s < samples; ++s) {
        const std::string_view line =
            lines[static_cast<std::size_t>(from + static_cast<long>(s) * count / samples)];
        for (unsigned char c : line)
            ++seen[c];
    }
    std::size_t best = text.size() - 1;
    for (std::size_t p = text.size(); p-- > 0;) {
        if (seen[static_cast<unsigned char>(text[p])]
            < seen[static_cast<unsigned char>(text[best])])
            best = p;
    }
    return best;
}

// How the text is cut into characters, by the same rule as the line: a match is a hit only
// where the line's characters there are the text's characters.
struct TextShape {
    // The text's first byte can follow a lead byte: a match may begin inside a character.
    bool startMayCut = false;
    // The text ends in a lead byte standing alone: in a line it may pair with the next byte.
    bool endMayCut = false;
};

TextShape shapeOf(std::string_view text, const CharacterRule &rule)
{
    TextShape shape;
    shape.startMayCut = rule.canTrail(static_cast<unsigned char>(text.front()));
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < text.size()) {
        last = i;
        i += rule.length(text, i);
    }
    shape.endMayCut = last == text.size() - 1
                      && rule.isLead(static_cast<unsigned char>(text.back()));
    return shape;
}

// True when the match at byte `at` ends inside a character of the line: the text's last byte is
// a lead byte alone, and in the line it pairs with the byte after the match.
inline bool cutsAtEnd(std::string_view line, std::string_view text, std::size_t at,
                      const TextShape &shape, const CharacterRule &rule)
{
    const std::size_t after = at + text.size();
    return shape.endMayCut && after < line.size()
           && rule.pairs(static_cast<unsigned char>(text.back()),
                         static_cast<unsigned char>(line[after]));
}

// True when a character of the line starts at byte `at`. After a byte that is no lead byte a
// character always starts, so the walk begins at the start of the run of lead bytes before
// `at` (rarely more than one): the test costs the same wherever in the line `at` lies, and
// each place is tested on its own.
inline bool startsCharacter(std::string_view line, std::size_t at, const CharacterRule &rule)
{
    std::size_t k = at;
    while (k > 0 && rule.isLead(static_cast<unsigned char>(line[k - 1])))
        --k;
    while (k < at)
        k += rule.length(line, k);
    return k == at;
}

// A match of the text's bytes at byte `at`: a hit when it is made of whole characters.
[[gnu::noinline]] bool wholeCharacters(std::string_view line, std::string_view text, std::size_t at,
                                       const TextShape &shape, const CharacterRule &rule)
{
    return (!shape.startMayCut || startsCharacter(line, at, rule))
           && !cutsAtEnd(line, text, at, shape, rule);
}

// The rest of the line from byte `from`, place by place, once a match of the text's bytes
// was refused for cutting a character: where that happens the text's bytes are likely to
// fill the line (a trail byte searched through Japanese), and testing each place in turn
// costs less than a memchr for every one of them. Whether a character starts is carried
// from place to place: after a character's start the next place starts one unless the two
// bytes pair, and after a place inside a character it always does.
[[gnu::noinline]] std::size_t denseMatch(std::string_view line, std::string_view text,
                                         std::size_t from, const TextShape &shape,
                                         const CharacterRule &rule)
{
    const std::size_t n = text.size();
    const std::size_t size = line.size();
    const auto *data = reinterpret_cast<const unsigned char *>(line.data());
    const auto first = static_cast<unsigned char>(text.front());
    bool starts = startsCharacter(line, from, rule);
    for (std::size_t at = from; at + n <= size; ++at) {
        if (starts && data[at] == first
            && (n == 1 || std::memcmp(data + at + 1, text.data() + 1, n - 1) == 0)
            && !cutsAtEnd(line, text, at, shape, rule))
            return at;
        const bool pair = at + 1 < size && rule.pairs(data[at], data[at + 1]);
        starts = !(starts && pair);
    }
    return kNoMatch;
}

// Where the first match of whole characters begins in the line, or kNoMatch.
std::size_t matchIn(std::string_view line, std::string_view text, std::size_t anchor,
                    const TextShape &shape, const CharacterRule &rule)
{
    const std::size_t n = text.size();
    if (line.size() < n)
        return kNoMatch;
    const char *data = line.data();
    const char want = text[anchor];
    // The anchor byte of a match lies at anchor .. size - n + anchor.
    const char *p = data + anchor;
    const char *end = data + (line.size() - n) + anchor + 1;
    while (p < end) {
        const void *hit = std::memchr(p, want, static_cast<std::size_t>(end - p));
        if (!hit)
            return kNoMatch;
        const char *h = static_cast<const char *>(hit);
        if (std::memcmp(h - anchor, text.data(), n) == 0) {
            const std::size_t at = static_cast<std::size_t>(h - anchor - data);
            if (wholeCharacters(line, text, at, shape, rule))
                return at;
            return denseMatch(line, text, at + 1, shape, rule);
        }
        p = h + 1;
    }
    return kNoMatch;
}

// A text folded, with where each of its folded characters begins.
struct FoldedText {
    std::string bytes;
    std::vector<std::uint16_t> origins;
    // The walk of bytes gives the folded characters (core/width_fold.h).
    bool walksAsFolded = true;

    void fold(std::string_view text)
    {
        bytes.clear();
        origins.clear();
        walksAsFolded = foldWidth(text, bytes, &origins);
    }
    // A folded character begins at byte p (0 .. bytes.size()) where the character it was
    // folded from changes.
    bool startsAt(std::size_t p) const { return p == 0 || origins[p] != origins[p - 1]; }
};

// Where the first match begins in a folded line, or kNoMatch: the text's folded characters
// are the line's from there on, one for one. For a line or a text whose bytes do not walk
// as their folded characters (a lone lead byte before a folded one).
std::size_t matchFoldedCharacters(const FoldedText &line, const FoldedText &text)
{
    const std::size_t n = text.bytes.size();
    for (std::size_t at = 0; at + n <= line.bytes.size(); ++at) {
        if (!line.startsAt(at) || line.bytes.compare(at, n, text.bytes) != 0)
            continue;
        std::size_t k = 1;
        while (k <= n && line.startsAt(at + k) == text.startsAt(k))
            ++k;
        if (k > n)
            return at;
    }
    return kNoMatch;
}

// One search: the text as the lines are compared with it, and how it is cut into characters.
class Search {
public:
    Search(const TextLines &lines, int from, int to, std::string_view text, FindRule rule)
        : Search(text, rule)
    {
        m_anchor = anchorOf(lines, from, to, m_text);
    }
    // A search of one line.
    Search(std::string_view text, FindRule rule)
        : m_rule(CharacterRule::cp932()), m_fold(rule.foldWidth)
    {
        if (m_fold) {
            m_foldedText.fold(text);
            m_text = m_foldedText.bytes;
        } else {
            m_text = text;
        }
        m_shape = shapeOf(m_text, m_rule);
        m_anchor = m_text.size() - 1;
    }

    // Where the match begins in the line as it is compared (folded or not), or kNoMatch.
    // A line whose folded bytes walk as its folded characters, with a text whose do too, is
    // compared as bytes by the rule of whole characters; otherwise character by character.
    std::size_t in(std::string_view line)
    {
        if (m_fold && mayFoldWidth(line)) {
            m_folded.clear();
            if (!foldWidth(line, m_folded) || !m_foldedText.walksAsFolded) {
                m_foldedLine.fold(line);
                return matchFoldedCharacters(m_foldedLine, m_foldedText);
            }
            line = m_folded;
        }
        return matchIn(line, m_text, m_anchor, m_shape, m_rule);
    }
    bool holds(std::string_view line) { return in(line) != kNoMatch; }

    std::size_t textSize() const { return m_text.size(); }

private:
    const CharacterRule &m_rule;
    bool m_fold;
    std::string m_text;
    FoldedText m_foldedText;
    std::string m_folded;
    FoldedText m_foldedLine;
    TextShape m_shape;
    std::size_t m_anchor = 0;
};

} // namespace

int findLine(const TextLines &lines, int from, std::string_view text, FindRule rule)
{
    if (text.empty())
        return -1;
    if (from < 0)
        from = 0;
    const int count = static_cast<int>(lines.size());
    if (from >= count)
        return -1;
    Search search(lines, from, count, text, rule);
    for (int i = from; i < count; ++i) {
        if (search.holds(lines[i]))
            return i;
    }
    return -1;
}

int findLineBackward(const TextLines &lines, int from, std::string_view text, FindRule rule)
{
    const int count = static_cast<int>(lines.size());
    if (from >= count)
        from = count - 1;
    if (text.empty() || from < 0)
        return -1;
    Search search(lines, 0, from + 1, text, rule);
    for (int i = from; i >= 0; --i) {
        if (search.holds(lines[i]))
            return i;
    }
    return -1;
}

std::vector<int> findAllLines(const TextLines &lines, std::string_view text, FindRule rule)
{
    std::vector<int> hits;
    const int count = static_cast<int>(lines.size());
    if (text.empty() || count == 0)
        return hits;
    Search search(lines, 0, count, text, rule);
    for (int i = 0; i < count; ++i) {
        if (search.holds(lines[i]))
            hits.push_back(i);
    }
    return hits;
}

std::optional<LineMatch> matchInLine(std::string_view line, std::string_view text, FindRule rule)
{
    if (text.empty())
        return std::nullopt;
    Search search(text, rule);
    const std::size_t at = search.in(line);
    if (at == kNoMatch)
        return std::nullopt;
    if (!rule.foldWidth || !mayFoldWidth(line))
        return LineMatch{at, search.textSize()};
    std::string folded;
    std::vector<std::uint16_t> origins;
    foldWidth(line, folded, &origins);
    const std::size_t begin = origins[at];
    return LineMatch{begin, origins[at + search.textSize()] - begin};
}

void pushRecent(std::array<std::string, 4> &history, const std::string &text)
{
    history[3] = std::move(history[2]);
    history[2] = std::move(history[1]);
    history[1] = text;
}

std::optional<int> jumpLine(long n, int lineCount)
{
    if (n < 0 || lineCount <= 0)
        return std::nullopt;
    return n > lineCount - 1 ? lineCount - 1 : static_cast<int>(n);
}

TextLines headerAndHits(const TextLines &lines, const std::vector<int> &hits)
{
    TextLines out;
    if (lines.empty())
        return out;
    out.reserve(hits.size() + 1);
    out.push_back(lines[0]);
    for (const int i : hits)
        if (i > 0 && static_cast<std::size_t>(i) < lines.size())
            out.push_back(lines[static_cast<std::size_t>(i)]);
    return out;
}
