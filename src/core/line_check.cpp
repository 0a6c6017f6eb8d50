#include "core/line_check.h"

#include "core/bit_count.h"

#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char *const kHeaderReminder = "（ただし先頭行は 0 行です。）";

std::string lineWarning(long lineNo, const char *what, int counter)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += what;
    text += std::to_string(counter);
    text += " 以上です。";
    text += kLfCr;
    text += "   ";
    text += kHeaderReminder;
    text += kLfCr;
    return text;
}

void warn(Messages &msgs, const std::string &text)
{
    msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
}

// The walk of the line check, one comma or double quote at a time. Only the first 255 double
// quotes are counted: a comma separates items when an even number of those precede it.
// Only the first 511 commas are looked at, and the walk ends with the 32nd separator.
struct Walk {
    LineBounds &b;
    int commas = 0;
    int quotes = 0;

    void quote()
    {
        if (quotes < kQuoteLimit && ++quotes == kQuoteLimit)
            b.quoteLimit = true;
    }
    void comma(std::size_t at)
    {
        if (commas >= kCommaLimit)
            return;
        ++commas;
        if (!b.itemLimit && quotes % 2 == 0) {
            b.sep[b.separators++] = static_cast<std::uint32_t>(at);
            if (b.separators == kMaxItems)
                b.itemLimit = true;
        }
        if (commas == kCommaLimit)
            b.commaLimit = true;
    }
    void byte(std::size_t at, char c)
    {
        if (c == '"')
            quote();
        else
            comma(at);
    }
};

#if defined(__SSE2__)
// SIMD (SSE2): sixty-four bytes at a time from byte i on, while a whole block is left: a line
// of short items has commas (and quoted items their quotes) in nearly every block of
// sixteen, and the separators of a whole block are found from its masks at once, with one
// mispredicted loop end instead of one a comma. Returns the first byte not yet walked.
std::size_t walkBlocksOf64(const char *p, std::size_t n, std::size_t i, Walk &walk)
{
    LineBounds &bounds = walk.b;
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t commas = 0;
        std::uint64_t quotes = 0;
        for (std::size_t k = 0; k < 64; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + k));
            commas |= static_cast<std::uint64_t>(
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))))
                      << k;
            quotes |= static_cast<std::uint64_t>(
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))))
                      << k;
        }
        std::uint64_t mask = commas | quotes;
        const int foundCommas = bitCount64(commas);
        const int foundQuotes = bitCount64(quotes);
        // No table fills up within the block: every comma and quote is counted, and a comma
        // separates when an even number of quotes precede it, those of this block included.
        if (walk.commas + foundCommas < kCommaLimit && walk.quotes + foundQuotes < kQuoteLimit) {
            std::uint64_t separators = 0;
            if (!bounds.itemLimit) {
                // Bit k is set when an odd number of this block's quotes lie at or before k.
                std::uint64_t inside = quotes;
                inside ^= inside << 1;
                inside ^= inside << 2;
                inside ^= inside << 4;
                inside ^= inside << 8;
                inside ^= inside << 16;
                inside ^= inside << 32;
                if (walk.quotes % 2 != 0)
                    inside = ~inside;
                separators = commas & ~inside;
            }
            if (bounds.separators + bitCount64(separators) < kMaxItems) {
                walk.commas += foundCommas;
                walk.quotes += foundQuotes;
                while (separators) {
                    bounds.sep[bounds.separators++] = static_cast<std::uint32_t>(
                        i + static_cast<unsigned>(__builtin_ctzll(separators)));
                    separators &= separators - 1;
                }
                continue;
            }
        }
        while (mask) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctzll(mask));
            mask &= mask - 1;
            walk.byte(i + bit, p[i + bit]);
        }
    }
    return i;
}

// SIMD (SSE2): sixteen bytes at a time from byte i on, while a whole block is left: most bytes of a
// line are neither comma nor quote. Returns the first byte not yet walked.
std::size_t walkBlocksOf16(const char *p, std::size_t n, std::size_t i, Walk &walk)
{
    LineBounds &bounds = walk.b;
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const unsigned commas = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)));
        const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)));
        unsigned mask = commas | quotes;
        // The common block: no quote, and room for all its commas in every table. Each
        // comma is then a separator as long as an even number of quotes came before.
        if (quotes == 0) {
            const int found = bitCount(commas);
            if (walk.commas + found < kCommaLimit) {
                if (walk.quotes % 2 != 0 || bounds.itemLimit) { // inside quotes, or walk over
                    walk.commas += found;
                    continue;
                }
                if (bounds.separators + found < kMaxItems) {
                    walk.commas += found;
                    while (mask) {
                        bounds.sep[bounds.separators++] = static_cast<std::uint32_t>(
                            i + static_cast<unsigned>(__builtin_ctz(mask)));
                        mask &= mask - 1;
                    }
                    continue;
                }
            }
        }
        while (mask) {
            const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
            mask &= mask - 1;
            walk.byte(i + bit, p[i + bit]);
        }
    }
    return i;
}
#endif

} // namespace

LineBounds scanLine(std::string_view line)
{
    LineBounds bounds;
    Walk walk{bounds};
    const char *p = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    i = walkBlocksOf64(p, n, i, walk);
    i = walkBlocksOf16(p, n, i, walk);
#endif
    // The bytes behind the last whole block, one at a time.
    for (; i < n; ++i)
        if (p[i] == ',' || p[i] == '"')
            walk.byte(i, p[i]);
    return bounds;
}

LineBounds boundsOf(const SeparatorMask &mask)
{
    LineBounds b;
    for (std::size_t w = 0; w < 4; ++w) {
        for (std::uint64_t m = mask[w]; m && b.separators < kMaxItems; m &= m - 1)
            b.sep[b.separators++] = static_cast<std::uint32_t>(
                w * 64 + static_cast<unsigned>(__builtin_ctzll(m)));
    }
    return b;
}

void warnLineFaults(const LineBounds &bounds, long lineNo, Messages &msgs)
{
    if (bounds.commaLimit)
        warn(msgs, lineWarning(lineNo, " 行目のカンマの数が，", kCommaLimit + 1));
    if (bounds.quoteLimit)
        warn(msgs, lineWarning(lineNo, " 行目の二重引用符の数が，", kQuoteLimit + 1));
    if (bounds.itemLimit)
        warn(msgs, lineWarning(lineNo, " 行目の項目の数が，", kMaxItems + 1));
}

LineScan lineCheck(std::string_view line, long lineNo, Messages &msgs)
{
    const LineBounds bounds = scanLine(line);
    warnLineFaults(bounds, lineNo, msgs);
    LineScan scan;
    scan.ok = bounds.ok();
    scan.widths.reserve(static_cast<std::size_t>(bounds.separators));
    std::uint32_t previous = 0; // just behind the last separator
    for (int k = 0; k < bounds.separators; ++k) {
        scan.widths.push_back(static_cast<int>(bounds.sep[k] + 1 - previous));
        previous = bounds.sep[k] + 1;
    }
    return scan;
}

std::vector<std::string> splitItems(std::string_view line, const LineScan &scan)
{
    std::vector<std::string> items;
    items.reserve(scan.widths.size() + 1);
    std::string_view rest = line;
    for (int width : scan.widths) {
        // Widths come from a scan of this very line; a width from another line must still not
        // run past its end.
        const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
        if (w == 0 || w > rest.size())
            break;
        items.emplace_back(rest.substr(0, w - 1));
        rest.remove_prefix(w);
    }
    items.emplace_back(rest);
    return items;
}

void warnItemLength(Messages &msgs, long lineNo, int itemNo)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += " 行目の，";
    text += std::to_string(itemNo);
    text += " 項目の文字数が１２８文字以上です。";
    text += kLfCr;
    text += "   ";
    text += kHeaderReminder;
    text += kLfCr;
    warn(msgs, text);
}

int itemLengthTest(const std::vector<std::string> &items, std::size_t count, long lineNo,
                   Messages &msgs)
{
    const std::size_t n = count < items.size() ? count : items.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (itemTooLong(items[k])) {
            const int itemNo = static_cast<int>(k + 1);
            warnItemLength(msgs, lineNo, itemNo);
            return itemNo;
        }
    }
    return 0;
}

int itemLengthTest(std::string_view line, const LineBounds &bounds, int count, long lineNo,
                   Messages &msgs)
{
    const int n = count < bounds.items() ? count : bounds.items();
    std::size_t begin = 0;
    for (int k = 0; k < n; ++k) {
        const std::size_t end = k < bounds.separators ? bounds.sep[k] : line.size();
        const bool tooLong = end - begin > kMaxItemBytes;
        begin = end + 1;
        if (tooLong) {
            warnItemLength(msgs, lineNo, k + 1);
            return k + 1;
        }
    }
    return 0;
}
