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
// How a text is found: byte for byte, or with half-width and full-width forms of a character
// taken as one (core/width_fold.h), the lines and the text both folded before they are
// compared, by the same rule of whole characters: the folded characters of the text are
// those of the line, each character of the line folded on its own. A byte that is no
// character stays one of its own beside the character after it, folded or not.
struct FindRule {
    bool foldWidth = false;
};
int findLine(const TextLines &lines, int from, std::string_view text, FindRule rule = {});

// The first line from index `from` back to line 0 that holds the text by the same rule, or -1.
// A `from` past the last line starts at the last line.
int findLineBackward(const TextLines &lines, int from, std::string_view text, FindRule rule = {});

// Every line that holds the text, in order.
std::vector<int> findAllLines(const TextLines &lines, std::string_view text, FindRule rule = {});

// The bytes of the line that the first match covers, as the line holds them (with folding, the
// characters whose folded forms matched).
struct LineMatch {
    std::size_t begin = 0;
    std::size_t length = 0;
};
std::optional<LineMatch> matchInLine(std::string_view line, std::string_view text,
                                     FindRule rule = {});

// The three-entry histories of the find and jump dialogs, [1..3], entry 1 newest: every entry
// moves down one place and text becomes entry 1, even when an entry already holds it.
void pushRecent(std::array<std::string, 4> &history, const std::string &text);

// The line a jump to line number n selects in a document of lineCount lines: n itself, or the
// last line when n lies past it; nothing for a negative n or an empty document.
std::optional<int> jumpLine(long n, int lineCount);

// The lines a list of hits is saved as: line 0 (the header line), then the hit lines in
// order, each once, their bytes as they are.
TextLines headerAndHits(const TextLines &lines, const std::vector<int> &hits);
