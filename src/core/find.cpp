#include "core/find.h"

#include <array>
#include <cstdint>
#include <cstring>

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

bool lineHolds(std::string_view line, std::string_view text, std::size_t anchor)
{
    const std::size_t n = text.size();
    if (line.size() < n)
        return false;
    const char *data = line.data();
    const char want = text[anchor];
    // The anchor byte of a match lies at anchor .. size - n + anchor.
    const char *p = data + anchor;
    const char *end = data + (line.size() - n) + anchor + 1;
    while (p < end) {
        const void *hit = std::memchr(p, want, static_cast<std::size_t>(end - p));
        if (!hit)
            return false;
        const char *h = static_cast<const char *>(hit);
        if (std::memcmp(h - anchor, text.data(), n) == 0)
            return true;
        p = h + 1;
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
    for (int i = from; i < count; ++i) {
        if (lineHolds(lines[i], text, anchor))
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
