#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"

// The one procedure that validates a CSV line, and the one rule that cuts it into items.
// All positions and lengths are bytes of the CP932 text; comma and double quote never occur
// as the second byte of a double-byte character, so a byte scan is exact. The reader's own
// pass, which finds a line's end and its separators at once, is in core/line_end_scan.h.

inline constexpr std::size_t kMaxLineBytes = 255;
// The refusal of a line that would be longer than that (a save of a record, a new header,
// an item rebuild).
inline constexpr const char *kLineTooLong = "   文字数は最大で２５５文字です。           ";
inline constexpr std::size_t kMaxLines = 10000;
inline constexpr int kMaxItems = 32;
inline constexpr std::size_t kMaxItemBytes = 128;
// The tables of the line check are bounded: 511 commas and 255 double quotes are the most a
// line may hold, and the 33rd item ends the walk.
inline constexpr int kCommaLimit = 511;
inline constexpr int kQuoteLimit = 255;

// What the line check finds in one line, held without the heap so that the load and the
// grid fill can scan ten thousand lines without an allocation each. The warnings are not
// shown by the scan itself: warnLineFaults shows them, in the check's order.
struct LineBounds {
    bool commaLimit = false; // 511 commas met
    bool quoteLimit = false; // 255 double quotes met
    bool itemLimit = false;  // a 33rd item begun
    int separators = 0;      // separators found, at most kMaxItems
    // Byte index of each separator, in order; the items are the texts between them.
    std::array<std::uint32_t, kMaxItems> sep{};

    bool ok() const { return !commaLimit && !quoteLimit && !itemLimit; }
    int items() const { return separators + 1; }
    // Item k (from 0) of the line the scan came from.
    std::string_view item(std::string_view line, int k) const
    {
        const std::size_t begin = k == 0 ? 0 : sep[k - 1] + 1;
        const std::size_t end = k < separators ? sep[k] : line.size();
        return line.substr(begin, end - begin);
    }
};

// Comma, double-quote and item-count tests of one line, in one pass and silent.
LineBounds scanLine(std::string_view line);
// The warnings of a scan that failed, naming the line as lineNo.
void warnLineFaults(const LineBounds &bounds, long lineNo, Messages &msgs);

// The separators of a line of at most 256 bytes as bits: bit k % 64 of word k / 64 is set
// when byte k separates two items.
using SeparatorMask = std::array<std::uint64_t, 4>;
// The scan of a mask's separators, as scanLine gives it for a line that passes its tests.
LineBounds boundsOf(const SeparatorMask &mask);

struct LineScan {
    bool ok = true;
    // Width of item k (its length plus one, the separator) for every separator found, in
    // order; what follows the last separator is the last item.
    std::vector<int> widths;
};

// Comma, double-quote and item-count tests of one line. Each failing test shows its warning
// at once, naming the line as lineNo.
LineScan lineCheck(std::string_view line, long lineNo, Messages &msgs);

// Items of a line by the widths of its scan, quotes and blanks kept.
std::vector<std::string> splitItems(std::string_view line, const LineScan &scan);

// Item length test: true when the item is longer than 128 bytes.
inline bool itemTooLong(std::string_view item)
{
    return item.size() > kMaxItemBytes;
}

// The item-length warning for item itemNo (counted from 1 within its line) of line lineNo.
void warnItemLength(Messages &msgs, long lineNo, int itemNo);

// The item length test over items [0, count): the first item longer than 128 bytes is
// reported and its number (from 1) returned; 0 when all pass.
int itemLengthTest(const std::vector<std::string> &items, std::size_t count, long lineNo,
                   Messages &msgs);
// The same test over the items of a scanned line.
int itemLengthTest(std::string_view line, const LineBounds &bounds, int count, long lineNo,
                   Messages &msgs);
