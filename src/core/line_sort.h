#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/text_lines.h"

// Sorting the document's lines by up to three items. Lines move whole: no byte of any line
// changes, only their order.

enum class SortCompare { Text, Number };

struct SortKey {
    int item = 1; // the item, from 1
    bool descending = false;
    SortCompare compare = SortCompare::Text;
};

struct SortRequest {
    std::vector<SortKey> keys; // the first decides, the next ones break its ties
    // Line 0 holds the item names and keeps its place; false sorts it with the rest.
    bool header = true;
};

// An item read as a number: the item without its enclosing double quotes and the blanks
// around it (half-width and full-width), then an optional sign (+ - ＋ －), digits that may be
// full-width (１２３) and may be grouped by commas in threes ("1,234", "１，２３４"), and an
// optional decimal point (. or ．) with more digits. Digits are kept as ASCII, the whole
// part without leading zeros and the fraction without trailing zeros, so that comparing two
// numbers is exact however many digits they hold.
struct SortNumber {
    bool negative = false;
    std::string whole;
    std::string fraction;
};
std::optional<SortNumber> sortNumberOf(std::string_view item);

// The item's bytes as the text order compares them: without its enclosing double quotes.
std::string_view sortTextOf(std::string_view item);

// The new order of the lines: entry i is the index in lines of the line that goes to place i.
// The sort is stable, so lines whose keys are all equal keep their order. Text keys compare
// the item's CP932 bytes (sortTextOf) byte for byte. Number keys put every number before
// every item that is no number (empty ones included), in either direction; those are equal to
// one another, so the next key or their order decides among them. A line with fewer items than a
// key's item sorts as if that item were empty.
std::vector<int> sortedOrder(const TextLines &lines, const SortRequest &request);

// The lines in the order sortedOrder gives, sharing their bytes with lines.
TextLines sortLines(const TextLines &lines, const SortRequest &request);
