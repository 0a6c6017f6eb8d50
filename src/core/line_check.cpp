#include "core/line_check.h"

#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CELDO_X86 1
#endif

namespace {

// The tables of the line check are bounded: 511 commas and 255 double quotes are the most a
// line may hold, and the 33rd item ends the walk.
constexpr int kCommaLimit = 511;
constexpr int kQuoteLimit = 255;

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

// Set bits of a 16-bit mask, without the processor's own instruction (not in the base set).
inline int bitCount(unsigned m)
{
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0F0Fu;
    return static_cast<int>((m + (m >> 8)) & 0x1Fu);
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

} // namespace

LineBounds scanLine(std::string_view line)
{
    LineBounds bounds;
    Walk walk{bounds};
    const char *p = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: most bytes of a line are neither comma nor quote.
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
#endif
    for (; i < n; ++i)
        if (p[i] == ',' || p[i] == '"')
            walk.byte(i, p[i]);
    return bounds;
}

namespace {

struct ByteMasks {
    SeparatorMask comma{};
    SeparatorMask quote{};
};

// Parity of the double quotes up to and including each byte, carried across the words.
inline std::uint64_t prefixXor(std::uint64_t x)
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

inline __attribute__((always_inline)) QuickScan decide(ByteMasks &m, std::size_t len)
{
    QuickScan r;
    // Bytes behind the line are not the line's.
    for (std::size_t w = 0; w < 4; ++w) {
        const std::size_t from = w * 64;
        const std::uint64_t keep = len >= from + 64 ? ~0ULL
                                   : len <= from    ? 0ULL
                                                    : (1ULL << (len - from)) - 1;
        m.comma[w] &= keep;
        m.quote[w] &= keep;
    }
    const std::uint64_t anyQuote = m.quote[0] | m.quote[1] | m.quote[2] | m.quote[3];
    SeparatorMask &sep = r.mask;
    if (anyQuote == 0) {
        sep = m.comma;
    } else {
        int quotes = 0;
        for (std::size_t w = 0; w < 4; ++w)
            quotes += __builtin_popcountll(m.quote[w]);
        if (quotes >= kQuoteLimit)
            return r; // the walk's own counting decides
        // A comma separates when an even number of double quotes come before it.
        std::uint64_t carry = 0;
        for (std::size_t w = 0; w < 4; ++w) {
            const std::uint64_t inside = prefixXor(m.quote[w]) ^ carry;
            sep[w] = m.comma[w] & ~inside;
            carry = (inside >> 63) ? ~0ULL : 0ULL;
        }
    }
    int seps = 0;
    for (std::size_t w = 0; w < 4; ++w)
        seps += __builtin_popcountll(sep[w]);
    if (seps >= kMaxItems)
        return r; // the walk stops at the item limit
    r.separators = seps;
    r.quick = true;
    // An item of 129 bytes or more in at most 256 bytes begins at byte 127 or before and
    // ends at byte 129 or after: only the item around byte 128 can be too long.
    if (len > kMaxItemBytes && (sep[2] & 1) == 0) {
        const int before = sep[1] ? 64 + 63 - __builtin_clzll(sep[1])
                           : sep[0] ? 63 - __builtin_clzll(sep[0])
                                    : -1;
        const std::uint64_t rest = sep[2] & ~1ULL;
        const std::size_t after = rest     ? 128 + static_cast<std::size_t>(__builtin_ctzll(rest))
                                  : sep[3] ? 192 + static_cast<std::size_t>(__builtin_ctzll(sep[3]))
                                           : len;
        if (after - static_cast<std::size_t>(before + 1) > kMaxItemBytes)
            r.longItem = __builtin_popcountll(sep[0]) + __builtin_popcountll(sep[1]);
    }
    return r;
}

// The reader's pass: the first byte that ends a line's text (CR, Ctrl+Z, NUL) among the
// first limit bytes, and the commas and quotes before it, 64 bytes a word. Bytes from limit
// on count as an end.
inline std::uint64_t pastLimit(std::size_t w, std::size_t limit)
{
    const std::size_t from = w * 64;
    return limit >= from + 64 ? 0ULL : limit <= from ? ~0ULL : ~0ULL << (limit - from);
}

inline __attribute__((always_inline)) std::size_t withQuickScan(std::size_t end, ByteMasks &m, QuickScan *quick)
{
    if (quick)
        *quick = decide(m, end);
    return end;
}

std::size_t lineEndSse2(const char *p, std::size_t limit, QuickScan *quick)
{
    ByteMasks m;
    for (std::size_t w = 0; w < 4; ++w) {
        std::uint64_t stop = 0, c = 0, q = 0;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8(13);
        const __m128i eof = _mm_set1_epi8(26);
        const __m128i zero = _mm_setzero_si128();
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i quote = _mm_set1_epi8('"');
        for (std::size_t k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + w * 64 + k * 16));
            const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, eof)),
                                              _mm_cmpeq_epi8(v, zero));
            stop |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends))) << (k * 16);
            c |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))))
                 << (k * 16);
            q |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))))
                 << (k * 16);
        }
#else
        for (std::size_t k = 0; k < 64; ++k) {
            const char b = p[w * 64 + k];
            stop |= static_cast<std::uint64_t>(b == 13 || b == 26 || b == 0) << k;
            c |= static_cast<std::uint64_t>(b == ',') << k;
            q |= static_cast<std::uint64_t>(b == '"') << k;
        }
#endif
        m.comma[w] = c;
        m.quote[w] = q;
        stop |= pastLimit(w, limit);
        if (stop)
            return withQuickScan(w * 64 + static_cast<std::size_t>(__builtin_ctzll(stop)), m, quick);
    }
    return withQuickScan(256, m, quick);
}

#if CELDO_X86
__attribute__((target("avx2,popcnt,lzcnt,bmi"))) std::size_t lineEndAvx2(const char *p, std::size_t limit,
                                                                          QuickScan *quick)
{
    ByteMasks m;
    const __m256i cr = _mm256_set1_epi8(13);
    const __m256i eof = _mm256_set1_epi8(26);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i quote = _mm256_set1_epi8('"');
    for (std::size_t w = 0; w < 4; ++w) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + w * 64));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + w * 64 + 32));
        const __m256i endsA = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, eof)),
                                              _mm256_cmpeq_epi8(a, zero));
        const __m256i endsB = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, eof)),
                                              _mm256_cmpeq_epi8(b, zero));
        const std::uint64_t sa = static_cast<unsigned>(_mm256_movemask_epi8(endsA));
        const std::uint64_t sb = static_cast<unsigned>(_mm256_movemask_epi8(endsB));
        const std::uint64_t ca = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, comma)));
        const std::uint64_t cb = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, comma)));
        const std::uint64_t qa = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, quote)));
        const std::uint64_t qb = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, quote)));
        m.comma[w] = ca | cb << 32;
        m.quote[w] = qa | qb << 32;
        const std::uint64_t stop = (sa | sb << 32) | pastLimit(w, limit);
        if (stop)
            return withQuickScan(w * 64 + static_cast<std::size_t>(__builtin_ctzll(stop)), m, quick);
    }
    return withQuickScan(256, m, quick);
}

#endif

LineEndScan widestLineEndScan()
{
#if CELDO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")
        && __builtin_cpu_supports("bmi"))
        return lineEndAvx2;
#endif
    return lineEndSse2;
}

} // namespace

LineEndScan lineEndScan(CompareWidth width)
{
    static const LineEndScan widest = widestLineEndScan();
    return width == CompareWidth::Base ? lineEndSse2 : widest;
}

LineBounds boundsOf(const SeparatorMask &mask)
{
    LineBounds b;
    for (std::size_t w = 0; w < 4; ++w) {
        for (std::uint64_t m = mask[w]; m && b.separators < kMaxItems; m &= m - 1)
            b.sep[b.separators++] = static_cast<std::uint32_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(m)));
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
