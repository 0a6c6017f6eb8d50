#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"

// The one procedure that validates a CSV line, and the one rule that cuts it into items.
// All positions and lengths are bytes of the CP932 text; comma and double quote never occur
// as the second byte of a double-byte character, so a byte scan is exact.

inline constexpr std::size_t kMaxLineBytes = 255;
inline constexpr std::size_t kMaxLines = 10000;
inline constexpr int kMaxItems = 32;
inline constexpr std::size_t kMaxItemBytes = 128;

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
inline bool itemTooLong(std::string_view item) { return item.size() > kMaxItemBytes; }

// The item-length warning for item itemNo (counted from 1 within its line) of line lineNo.
void warnItemLength(Messages &msgs, long lineNo, int itemNo);

// The item length test over items [0, count): the first item longer than 128 bytes is
// reported and its number (from 1) returned; 0 when all pass.
int itemLengthTest(const std::vector<std::string> &items, std::size_t count, long lineNo,
                   Messages &msgs);
