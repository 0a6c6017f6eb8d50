#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_lines.h"

// Find and jump over the document's lines.

// The first line from index `from` on whose bytes hold `text` as one unbroken run, or -1.
// Bytes are compared exactly, with no case folding, and only whole characters are found: a
// match counts where it begins and ends on character boundaries of the line (by the walk
// from the line's start of core/characters.h), so "\" does not find the second byte of 表
// nor "A" that of ア. The search never wraps, and the empty text finds nothing. A negative
// `from` starts at line 0.
int findLine(const TextLines &lines, int from, std::string_view text);

// The three-entry histories of the find and jump dialogs, [1..3], entry 1 newest: every entry
// moves down one place and text becomes entry 1, even when an entry already holds it.
void pushRecent(std::array<std::string, 4> &history, const std::string &text);

// The line a jump to line number n selects in a document of lineCount lines: n itself, or the
// last line when n lies past it; nothing for a negative n or an empty document.
std::optional<int> jumpLine(long n, int lineCount);
