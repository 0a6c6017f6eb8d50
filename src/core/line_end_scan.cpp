#include "core/line_end_scan.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CELDO_X86 1
#endif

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
        const int before = sep[1]   ? 64 + 63 - __builtin_clzll(sep[1])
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

inline __attribute__((always_inline)) std::size_t withQuickScan(std::size_t end, ByteMasks &m,
                                                                QuickScan *quick)
{
    if (quick)
        *quick = decide(m, end);
    return end;
}

// One byte at a time: what a build for a processor without SSE2 runs. Lf: the file's lines
// end with LF; a CR still stops the scan, so that the reader sees a file that mixes them.
template <bool Lf>
std::size_t lineEndPortable(const char *p, std::size_t limit, QuickScan *quick)
{
    ByteMasks m;
    for (std::size_t w = 0; w < 4; ++w) {
        std::uint64_t stop = 0, c = 0, q = 0;
        for (std::size_t k = 0; k < 64; ++k) {
            const char b = p[w * 64 + k];
            stop |= static_cast<std::uint64_t>(b == 13 || b == 26 || b == 0 || (Lf && b == 10))
                    << k;
            c |= static_cast<std::uint64_t>(b == ',') << k;
            q |= static_cast<std::uint64_t>(b == '"') << k;
        }
        m.comma[w] = c;
        m.quote[w] = q;
        stop |= pastLimit(w, limit);
        if (stop)
            return withQuickScan(w * 64 + static_cast<std::size_t>(__builtin_ctzll(stop)), m,
                                 quick);
    }
    return withQuickScan(256, m, quick);
}

#if defined(__SSE2__)
// Sixteen bytes a compare, which every x86-64 processor can do.
template <bool Lf>
std::size_t lineEndSse2(const char *p, std::size_t limit, QuickScan *quick)
{
    ByteMasks m;
    for (std::size_t w = 0; w < 4; ++w) {
        std::uint64_t stop = 0, c = 0, q = 0;
        const __m128i cr = _mm_set1_epi8(13);
        const __m128i eof = _mm_set1_epi8(26);
        const __m128i zero = _mm_setzero_si128();
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i quote = _mm_set1_epi8('"');
        for (std::size_t k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(
                reinterpret_cast<const __m128i *>(p + w * 64 + k * 16));
            __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, eof)),
                                        _mm_cmpeq_epi8(v, zero));
            if constexpr (Lf)
                ends = _mm_or_si128(ends, _mm_cmpeq_epi8(v, _mm_set1_epi8(10)));
            stop |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ends)))
                    << (k * 16);
            c |= static_cast<std::uint64_t>(
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))))
                 << (k * 16);
            q |= static_cast<std::uint64_t>(
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))))
                 << (k * 16);
        }
        m.comma[w] = c;
        m.quote[w] = q;
        stop |= pastLimit(w, limit);
        if (stop)
            return withQuickScan(w * 64 + static_cast<std::size_t>(__builtin_ctzll(stop)), m,
                                 quick);
    }
    return withQuickScan(256, m, quick);
}
template <bool Lf>
constexpr LineEndScan kBaseLineEnd = lineEndSse2<Lf>;
#else
template <bool Lf>
constexpr LineEndScan kBaseLineEnd = lineEndPortable<Lf>;
#endif

#if CELDO_X86
// Thirty-two bytes a compare, for the processors that have AVX2; the build itself keeps to
// the base set, so this one is picked at run time.
template <bool Lf>
__attribute__((target("avx2,popcnt,lzcnt,bmi"))) std::size_t lineEndAvx2(const char *p,
                                                                         std::size_t limit,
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
        __m256i endsA = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(a, eof)),
            _mm256_cmpeq_epi8(a, zero));
        __m256i endsB = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, eof)),
            _mm256_cmpeq_epi8(b, zero));
        if constexpr (Lf) {
            const __m256i lf = _mm256_set1_epi8(10);
            endsA = _mm256_or_si256(endsA, _mm256_cmpeq_epi8(a, lf));
            endsB = _mm256_or_si256(endsB, _mm256_cmpeq_epi8(b, lf));
        }
        const std::uint64_t sa = static_cast<unsigned>(_mm256_movemask_epi8(endsA));
        const std::uint64_t sb = static_cast<unsigned>(_mm256_movemask_epi8(endsB));
        const std::uint64_t ca = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, comma)));
        const std::uint64_t cb = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(b, comma)));
        const std::uint64_t qa = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, quote)));
        const std::uint64_t qb = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(b, quote)));
        m.comma[w] = ca | cb << 32;
        m.quote[w] = qa | qb << 32;
        const std::uint64_t stop = (sa | sb << 32) | pastLimit(w, limit);
        if (stop)
            return withQuickScan(w * 64 + static_cast<std::size_t>(__builtin_ctzll(stop)), m,
                                 quick);
    }
    return withQuickScan(256, m, quick);
}

#endif

struct Scans {
    LineEndScan cr;
    LineEndScan lf;
};

Scans widestLineEndScans()
{
#if CELDO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")
        && __builtin_cpu_supports("bmi"))
        return {lineEndAvx2<false>, lineEndAvx2<true>};
#endif
    return {kBaseLineEnd<false>, kBaseLineEnd<true>};
}

} // namespace

LineEndScan lineEndScan(CompareWidth width, LineEnd ends)
{
    static const Scans widest = widestLineEndScans();
    const bool lf = ends == LineEnd::Lf;
    switch (width) {
    case CompareWidth::Portable:
        return lf ? lineEndPortable<true> : lineEndPortable<false>;
    case CompareWidth::Base:
        return lf ? kBaseLineEnd<true> : kBaseLineEnd<false>;
    case CompareWidth::Widest:
        break;
    }
    return lf ? widest.lf : widest.cr;
}
