#include "core/line_sort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "core/line_check.h"

namespace {

constexpr unsigned char kFullWidthLead = 0x81; // full-width blank, signs, point, comma
constexpr unsigned char kDigitLead = 0x82;     // full-width digits ０ … ９ are 82 4F … 82 58

// One character of a number, half-width or full-width, read at byte i.
struct NumberChar {
    enum Kind { Other, Blank, Plus, Minus, Digit, Point, Comma } kind = Other;
    char digit = 0;
    std::size_t bytes = 1;
};

// The signs of a number, each as its half-width byte and as the trail byte of its
// full-width form after kFullWidthLead.
struct NumberSign {
    unsigned char half;
    unsigned char fullTrail;
    NumberChar::Kind kind;
};
constexpr NumberSign kSigns[] = {
    {' ', 0x40, NumberChar::Blank}, {'\t', 0x40, NumberChar::Blank}, {'+', 0x7B, NumberChar::Plus},
    {'-', 0x7C, NumberChar::Minus}, {'.', 0x44, NumberChar::Point},  {',', 0x43, NumberChar::Comma},
};

NumberChar numberCharAt(std::string_view s, std::size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    NumberChar c;
    if (b >= '0' && b <= '9') {
        c.kind = NumberChar::Digit;
        c.digit = static_cast<char>(b);
        return c;
    }
    for (const NumberSign &sign : kSigns) {
        if (b == sign.half) {
            c.kind = sign.kind;
            return c;
        }
    }
    // A lead byte of CP932 takes the next byte with it, whatever that is: the byte after it
    // never starts a character of a number.
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead || i + 1 >= s.size())
        return c;
    c.bytes = 2;
    const auto t = static_cast<unsigned char>(s[i + 1]);
    if (b == kDigitLead && t >= 0x4F && t <= 0x58) {
        c.kind = NumberChar::Digit;
        c.digit = static_cast<char>('0' + (t - 0x4F));
    } else if (b == kFullWidthLead) {
        for (const NumberSign &sign : kSigns) {
            if (t == sign.fullTrail) {
                c.kind = sign.kind;
                break;
            }
        }
    }
    return c;
}

// The sort keys of one line, one for each key of the request. A text key keeps its first
// eight bytes as one big-endian word, so that most comparisons are one integer compare; the
// rest of the text decides only between equal words. Zero bytes pad a shorter text, which
// sorts it first as a byte compare does (no item holds a NUL byte).
struct LineKey {
    std::string_view text;
    std::uint64_t head = 0;
    std::optional<SortNumber> number;
};

std::uint64_t headOf(std::string_view text)
{
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return head;
}

int compareMagnitude(const SortNumber &a, const SortNumber &b)
{
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = a.whole.compare(b.whole))
        return c;
    return a.fraction.compare(b.fraction);
}

int compareNumbers(const SortNumber &a, const SortNumber &b)
{
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int c = compareMagnitude(a, b);
    return a.negative ? -c : c;
}

// What the sort moves: a line and its first key as one word, ordered as the key orders.
struct SortEntry {
    std::uint64_t word;
    int line;
};

// The first `upTo` items of a line (fewer when it has fewer), by the rule of the line check:
// a comma separates items where an even number of double quotes precede it. Only as much of
// the line is walked as those items take.
int leadingItems(std::string_view line, int upTo, std::array<std::string_view, kMaxItems> &items)
{
    upTo = std::min(upTo, kMaxItems);
    int found = 0;
    bool inQuotes = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line.size() && found < upTo; ++i) {
        const char c = line[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            items[static_cast<std::size_t>(found++)] = line.substr(begin, i - begin);
            begin = i + 1;
        }
    }
    if (found < upTo)
        items[static_cast<std::size_t>(found++)] = line.substr(begin);
    return found;
}

// A number as a word that orders as the number does, or as its opposite: the nearest double,
// its bits turned so that unsigned order is numeric order. Numbers too close to tell apart
// share a word, and their exact digits decide. No finite double turns into 0 or all ones, so
// every word, either way round, lies below the all-ones word that puts what is no number last.
std::uint64_t numberWord(const SortNumber &n, bool descending)
{
    std::string digits = n.whole.empty() ? std::string("0") : n.whole;
    if (!n.fraction.empty())
        digits += "." + n.fraction;
    double v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (n.negative)
        v = -v;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t(1) << 63);
    return descending ? ~bits : bits;
}

int sign(int c)
{
    return (c > 0) - (c < 0);
}

int compareTexts(std::string_view a, std::string_view b)
{
    // Bytes compare as unsigned values, as std::string_view's char_traits<char> does.
    return sign(a.compare(b));
}

} // namespace

std::string_view sortTextOf(std::string_view item)
{
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
        return item.substr(1, item.size() - 2);
    return item;
}

std::optional<SortNumber> sortNumberOf(std::string_view item)
{
    const std::string_view s = sortTextOf(item);
    std::size_t i = 0;
    NumberChar c;
    auto next = [&] {
        c = i < s.size() ? numberCharAt(s, i) : NumberChar{NumberChar::Other, 0, 0};
    };
    auto advance = [&] {
        i += c.bytes;
        next();
    };
    next();
    while (i < s.size() && c.kind == NumberChar::Blank)
        advance();

    SortNumber n;
    if (i < s.size() && (c.kind == NumberChar::Plus || c.kind == NumberChar::Minus)) {
        n.negative = c.kind == NumberChar::Minus;
        advance();
    }
    // The whole part: digits, grouped in threes by commas when it holds a comma at all.
    int digits = 0;      // of the whole part
    int groupDigits = 0; // since the last comma
    bool grouped = false;
    while (i < s.size()) {
        if (c.kind == NumberChar::Digit) {
            n.whole += c.digit;
            ++digits;
            ++groupDigits;
        } else if (c.kind == NumberChar::Comma) {
            // The first group holds 1 to 3 digits, every later one exactly 3.
            if (grouped ? groupDigits != 3 : (groupDigits < 1 || groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
        advance();
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    int fractionDigits = 0;
    if (i < s.size() && c.kind == NumberChar::Point) {
        advance();
        while (i < s.size() && c.kind == NumberChar::Digit) {
            n.fraction += c.digit;
            ++fractionDigits;
            advance();
        }
        if (fractionDigits == 0)
            return std::nullopt;
    }
    if (digits + fractionDigits == 0)
        return std::nullopt;
    while (i < s.size() && c.kind == NumberChar::Blank)
        advance();
    if (i < s.size())
        return std::nullopt;

    const std::size_t lead = n.whole.find_first_not_of('0');
    n.whole.erase(0, lead == std::string::npos ? n.whole.size() : lead);
    const std::size_t last = n.fraction.find_last_not_of('0');
    n.fraction.erase(last == std::string::npos ? 0 : last + 1);
    // Minus zero is zero.
    if (n.whole.empty() && n.fraction.empty())
        n.negative = false;
    return n;
}

std::vector<int> sortedOrder(const TextLines &lines, const SortRequest &request)
{
    const int count = static_cast<int>(lines.size());
    const int first = request.header && count > 0 ? 1 : 0;
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    const std::size_t keyCount = request.keys.size();
    if (keyCount == 0 || count - first < 2)
        return order;
    int lastItem = 0;
    for (const SortKey &key : request.keys)
        lastItem = std::max(lastItem, key.item);

    // Every key of every line is read once, before the sort compares any, and the first key
    // also as one word in the entry that the sort moves.
    std::vector<LineKey> keys(static_cast<std::size_t>(count) * keyCount);
    std::vector<SortEntry> entries;
    entries.reserve(static_cast<std::size_t>(count - first));
    std::array<std::string_view, kMaxItems> items{};
    for (int i = first; i < count; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        const int found = leadingItems(line, lastItem, items);
        for (std::size_t k = 0; k < keyCount; ++k) {
            const SortKey &key = request.keys[k];
            LineKey &out = keys[static_cast<std::size_t>(i) * keyCount + k];
            const std::string_view item = key.item >= 1 && key.item <= found
                                              ? items[static_cast<std::size_t>(key.item - 1)]
                                              : std::string_view();
            if (key.compare == SortCompare::Number) {
                out.number = sortNumberOf(item);
            } else {
                out.text = sortTextOf(item);
                out.head = headOf(out.text);
            }
        }
        const SortKey &key = request.keys[0];
        const LineKey &k0 = keys[static_cast<std::size_t>(i) * keyCount];
        std::uint64_t word = 0;
        if (key.compare == SortCompare::Number)
            word = k0.number ? numberWord(*k0.number, key.descending) : ~std::uint64_t(0);
        else
            word = key.descending ? ~k0.head : k0.head;
        entries.push_back({word, i});
    }

    // All keys of two lines, exactly.
    auto compareLines = [&](int a, int b, std::size_t from) {
        const LineKey *ka = &keys[static_cast<std::size_t>(a) * keyCount];
        const LineKey *kb = &keys[static_cast<std::size_t>(b) * keyCount];
        for (std::size_t k = from; k < keyCount; ++k) {
            const SortKey &key = request.keys[k];
            int c = 0;
            if (key.compare == SortCompare::Number) {
                // What is no number comes after every number, in both directions.
                if (ka[k].number && kb[k].number)
                    c = key.descending ? -compareNumbers(*ka[k].number, *kb[k].number)
                                       : compareNumbers(*ka[k].number, *kb[k].number);
                else if (ka[k].number || kb[k].number)
                    c = ka[k].number ? -1 : 1;
            } else {
                c = ka[k].head != kb[k].head ? (ka[k].head < kb[k].head ? -1 : 1)
                                             : compareTexts(ka[k].text, kb[k].text);
                if (key.descending)
                    c = -c;
            }
            if (c != 0)
                return c;
        }
        return 0;
    };
    // The words order the lines as their first keys do wherever they differ; equal words
    // leave it to the keys themselves (two lines without a number in a number key are equal
    // in it at once). Equal keys keep the lines' order: with that last rule no two entries are
    // equal, and any sort is the stable one.
    const bool noNumberWord = request.keys[0].compare == SortCompare::Number;
    std::sort(entries.begin(), entries.end(), [&](const SortEntry &x, const SortEntry &y) {
        if (x.word != y.word)
            return x.word < y.word;
        const bool neither = noNumberWord && x.word == ~std::uint64_t(0);
        const int c = neither && keyCount == 1 ? 0 : compareLines(x.line, y.line, neither ? 1 : 0);
        return c != 0 ? c < 0 : x.line < y.line;
    });
    for (std::size_t k = 0; k < entries.size(); ++k)
        order[static_cast<std::size_t>(first) + k] = entries[k].line;
    return order;
}

TextLines sortLines(const TextLines &lines, const SortRequest &request)
{
    return lines.reordered(sortedOrder(lines, request));
}
