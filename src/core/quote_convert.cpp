#include "core/quote_convert.h"

#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/bit_count.h"
#include "core/line_check.h"
#include "core/line_rules.h"
#include "core/parallel_lines.h"

namespace {

constexpr std::size_t kMaxLastItemBytes = 126;

const char *const kTooLong128 = " 項目の文字数が１２８文字以上です。";
const char *const kTooLong126 = " 項目の文字数が１２６文字以上です。";
const char *const kNoClosingQuote = " 項目の最後に \" がありません。";
const char *const kQuoteInside = " 項目で，途中に \" があります。";
const char *const kQuotedLineTooLong = "文字数が２５５文字以上です。";
const char *const kCommaInside = " 項目で，途中に , があります。";

// The frame of every refusal: the line, the item number (none for the line's length) and
// the reminder that lines count from 0.
void refuse(Messages &msgs, std::size_t lineNo, int itemNo, const char *what)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += " 行目の，";
    if (itemNo > 0)
        text += std::to_string(itemNo);
    text += what;
    text += kLfCr;
    text += "   ";
    text += "（ただし先頭行は 0 行です。）";
    text += kLfCr;
    msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
}

// The value of one item, without its enclosing quotes; false after the refusal was shown.
// The converted item must be read back as this one item: with its quotes added it must still
// fit the limit (the load check takes no item past 128 bytes, and a last item past 126 could
// not lose its quotes again), and with them removed it must hold no comma, which would make
// it two items.
bool itemValue(std::string_view item, std::size_t limit, const char *tooLong, QuoteMode mode,
               std::size_t lineNo, int itemNo, Messages &msgs, std::string_view &value)
{
    if (item.size() > limit) {
        refuse(msgs, lineNo, itemNo, tooLong);
        return false;
    }
    if (!item.empty() && item.front() == '"') {
        const std::string_view rest = item.substr(1);
        // A lone quote is an empty quoted item; otherwise the first quote after the opening
        // one must close the item. A doubled quote inside is no escape here.
        if (!rest.empty() && rest.find('"') != rest.size() - 1) {
            refuse(msgs, lineNo, itemNo, kNoClosingQuote);
            return false;
        }
        value = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
    } else if (item.find('"') != std::string_view::npos) {
        refuse(msgs, lineNo, itemNo, kQuoteInside);
        return false;
    } else {
        value = item;
    }
    if (mode == QuoteMode::Add && value.size() + 2 > limit) {
        refuse(msgs, lineNo, itemNo, tooLong);
        return false;
    }
    if (mode == QuoteMode::Remove && value.find(',') != std::string_view::npos) {
        refuse(msgs, lineNo, itemNo, kCommaInside);
        return false;
    }
    return true;
}

// Double quotes and commas of a line, counted sixteen bytes at a time.
void countQuotesAndCommas(std::string_view line, int &quotes, int &commas)
{
    const char *p = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0;
    quotes = 0;
    commas = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        quotes += bitCount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote))));
        commas += bitCount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))));
    }
#endif
    for (; i < n; ++i) {
        quotes += p[i] == '"';
        commas += p[i] == ',';
    }
}

// The values of a line that certainly passes every item test, without a search per item:
// either the line holds no double quote at all, or each item is enclosed in its own pair and
// holds no other. False when the line is not so plain or an item would be refused; the full
// test then runs on it and gives its refusal.
bool plainValues(std::string_view source, const LineBounds &bounds, QuoteMode mode,
                 std::string_view *values)
{
    if (!bounds.ok())
        return false;
    int quotes = 0;
    int commas = 0;
    countQuotesAndCommas(source, quotes, commas);
    const int items = bounds.items();
    const bool enclosed = quotes != 0;
    if (enclosed && quotes != 2 * items)
        return false;
    // With every comma a separator, no value holds one (a removal would make it two items).
    if (mode == QuoteMode::Remove && commas != items - 1)
        return false;
    const std::size_t added = mode == QuoteMode::Add ? 2 : 0;
    for (int i = 0; i < items; ++i) {
        std::string_view item = bounds.item(source, i);
        const std::size_t limit = i + 1 < items ? kMaxItemBytes : kMaxLastItemBytes;
        if (item.size() > limit)
            return false;
        if (enclosed) {
            if (item.size() < 2 || item.front() != '"' || item.back() != '"')
                return false;
            item = item.substr(1, item.size() - 2);
        }
        if (item.size() + added > limit)
            return false;
        values[i] = item;
    }
    return true;
}

// The values of a line by the full tests, with their warnings and refusals in order; false
// after the first one that stops the conversion.
bool checkedValues(std::string_view source, const LineBounds &bounds, std::size_t l, QuoteMode mode,
                   std::string_view *values, Messages &msgs)
{
    warnLineFaults(bounds, static_cast<long>(l), msgs);
    bool ok = bounds.ok();

    // Items followed by a separator first; a failed line check still has them tested,
    // which may add one warning for the same line.
    const int items = bounds.items();
    for (int i = 0; i + 1 < items; ++i) {
        if (!itemValue(bounds.item(source, i), kMaxItemBytes, kTooLong128, mode, l, i + 1, msgs,
                       values[i])) {
            ok = false;
            break;
        }
    }
    if (!ok)
        return false;

    // The last item leaves room for the two quotes it may get.
    return itemValue(bounds.item(source, items - 1), kMaxLastItemBytes, kTooLong126, mode, l, items,
                     msgs, values[items - 1]);
}

// Appends to out the converted line of size bytes from the values (views into source). The
// values are moved sixteen bytes at a time between two buffers with room behind them, which
// is much cheaper than a copy call for each of up to 32 short items; the line is stored at the
// end, with one copy into out's own bytes.
void appendLine(TextLines &out, std::string_view source, const std::string_view *values,
                std::size_t count, std::size_t size, bool quoted)
{
    constexpr std::size_t kChunk = 16;
    constexpr std::size_t kRoom = kMaxLineBytes + 1 + 2 * kChunk;
    if (source.size() + kChunk > kRoom) {
        // A line past the longest the program reads: copied item by item.
        std::string next(size, '\0');
        char *at = next.data();
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                *at++ = ',';
            if (quoted)
                *at++ = '"';
            if (!values[i].empty())
                std::memcpy(at, values[i].data(), values[i].size());
            at += values[i].size();
            if (quoted)
                *at++ = '"';
        }
        out.push_back(next);
        return;
    }
    char from[kRoom];
    char to[kRoom + kChunk];
    if (!source.empty()) // an empty line may have no bytes to point at
        std::memcpy(from, source.data(), source.size());
    char *at = to;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            *at++ = ',';
        if (quoted)
            *at++ = '"';
        const char *p = from + (values[i].data() - source.data());
        const std::size_t n = values[i].size();
        // Bytes past the value are copied too and then written over by what follows it.
        for (std::size_t k = 0; k < n; k += kChunk)
            std::memcpy(at + k, p + k, kChunk);
        at += n;
        if (quoted)
            *at++ = '"';
    }
    out.push_back(std::string_view(to, size));
}

} // namespace

bool convertQuotes(const TextLines &lines, QuoteMode mode, TextLines &out, Messages &msgs)
{
    const std::size_t quotes = mode == QuoteMode::Add ? 2 : 0;
    auto convertLine = [&lines, mode, quotes](std::size_t l, TextLines &converted, Messages &m,
                                              std::size_t &) {
        const std::string_view source = lines[l];
        const LineBounds bounds = scanLine(source);
        // One more than the separators a scan keeps: the last item.
        std::array<std::string_view, kMaxItems + 1> values;
        if (!plainValues(source, bounds, mode, values.data())
            && !checkedValues(source, bounds, l, mode, values.data(), m))
            return false;
        const std::size_t count = static_cast<std::size_t>(bounds.items());

        // The new line's length is known before it is built: a line that would not fit is
        // refused without building it.
        std::size_t size = count - 1;
        for (std::size_t i = 0; i < count; ++i)
            size += values[i].size() + quotes;
        if (size > kMaxLineBytes) {
            refuse(m, l, 0, kQuotedLineTooLong);
            return false;
        }
        appendLine(converted, source, values.data(), count, size, quotes != 0);
        // The item tests above leave nothing the load check refuses; the converted line is
        // held to its rules all the same, as every line a command leaves.
        const LineVerdict verdict = judgeLine(converted[converted.size() - 1]);
        if (!verdict.ok()) {
            warnLineVerdict(verdict, static_cast<long>(l), m);
            return false;
        }
        return true;
    };
    // A new line is at most as long as a line may be: a longer one is refused.
    return forEachLineInParallel(lines.size(), kMaxLineBytes, out, msgs, convertLine).ok;
}
