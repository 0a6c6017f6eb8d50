#include "core/find.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/characters.h"

namespace {

// The place in text whose byte is rarest in a sample of the lines to be searched. Scanning
// for that byte with memchr and comparing the whole text only where it occurs keeps a search
// over the largest document far below one frame, for Japanese text as for a text whose
// first byte fills every line.
std::size_t anchorOf(const TextLines &lines, int from, std::string_view text)
{
    std::array<std::uint32_t, 256> seen{};
    const int count = static_cast<int>(lines.size()) - from;
    const int samples = count < 64 ? count : 64;
    for (int s = 0; s < samples; ++s) {
        const std::string_view line = lines[static_cast<std::size_t>(from + static_cast<long>(s) * count / samples)];
        for (unsigned char c : line)
            ++seen[c];
    }
    std::size_t best = text.size() - 1;
    for (std::size_t p = text.size(); p-- > 0;) {
        if (seen[static_cast<unsigned char>(text[p])] < seen[static_cast<unsigned char>(text[best])])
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
    shape.endMayCut = last == text.size() - 1 && rule.isLead(static_cast<unsigned char>(text.back()));
    return shape;
}

bool lineHolds(std::string_view line, std::string_view text, std::size_t anchor,
               const TextShape &shape, const CharacterRule &rule)
{
    const std::size_t n = text.size();
    if (line.size() < n)
        return false;
    const char *data = line.data();
    const char want = text[anchor];
    // The anchor byte of a match lies at anchor .. size - n + anchor.
    const char *p = data + anchor;
    const char *end = data + (line.size() - n) + anchor + 1;
    // The start of the line's next character, walked forward from the line's start only as
    // far as the matches found: the walk is made once per line, however many matches miss.
    std::size_t boundary = 0;
    while (p < end) {
        const void *hit = std::memchr(p, want, static_cast<std::size_t>(end - p));
        if (!hit)
            return false;
        const char *h = static_cast<const char *>(hit);
        p = h + 1;
        if (std::memcmp(h - anchor, text.data(), n) != 0)
            continue;
        const std::size_t at = static_cast<std::size_t>(h - anchor - data);
        if (shape.startMayCut) {
            while (boundary < at)
                boundary += rule.length(line, boundary);
            if (boundary != at)
                continue;
        }
        if (shape.endMayCut && at + n < line.size()
            && rule.pairs(static_cast<unsigned char>(text.back()),
                          static_cast<unsigned char>(line[at + n])))
            continue;
        return true;
    }
    return false;
}

} // namespace

int findLine(const TextLines &lines, int from, std::string_view text)
{
    if (text.empty())
        return -1;
    if (from < 0)
        from = 0;
    const int count = static_cast<int>(lines.size());
    if (from >= count)
        return -1;
    const std::size_t anchor = anchorOf(lines, from, text);
    const CharacterRule &rule = CharacterRule::cp932();
    const TextShape shape = shapeOf(text, rule);
    for (int i = from; i < count; ++i) {
        if (lineHolds(lines[i], text, anchor, shape, rule))
            return i;
    }
    return -1;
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
