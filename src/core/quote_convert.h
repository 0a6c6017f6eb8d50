#pragma once

#include "core/messages.h"
#include "core/text_lines.h"

enum class QuoteMode { Add, Remove };

// Rewrites every line, the header included, so that each item is enclosed in double quotes
// (Add) or in none (Remove). An item's value is taken without its enclosing quotes first,
// so quotes are never doubled and an unquoted item stays as it is. Each line passes the
// line check, the item tests (128 bytes for every item but the last, 126 for the last, a
// closing quote at the end of a quoted item, no quote inside an unquoted one), the tests that
// the converted item is still that one item (with quotes added it keeps to the same limit;
// with them removed it holds no comma) and the 255-byte test of the new line; the first
// refusal is shown, converting stops there and false is returned with out left empty. On
// success out holds the new lines. So what Add writes the load check takes, and Remove of it
// gives what Remove of the original gives.
bool convertQuotes(const TextLines &lines, QuoteMode mode, TextLines &out, Messages &msgs);
