#pragma once

#include <string>
#include <string_view>

#include "core/line_rules.h"
#include "core/messages.h"
#include "core/text_lines.h"

// Replacing a text by another in the document's lines, by the rule of find: bytes compared
// exactly, and only whole characters replaced (a match begins and ends on character
// boundaries of the line, core/find.h). Matches are taken from the left and never overlap.
//
// A replacement is all or nothing: every line it would change is judged first by the load
// check's rules (core/line_rules.h), and must keep its number of items and leave no double
// quote without its pair. The first line that would not is named and nothing changes.

struct ReplaceRequest {
    std::string_view find;
    std::string_view with;
    int from = 0; // the first line searched; the search runs to the last line
    LineEnd lineEnd = LineEnd::CrLf;
};

// Why a replaced line is refused: one of the load check's refusals, another number of items,
// or an unpaired double quote.
struct ReplaceRefusal {
    int line = -1;
    LineVerdict verdict;
    int itemsBefore = 0;
    int itemsAfter = 0;
    bool quoteUnpaired = false;
};

struct ReplaceResult {
    enum class Outcome { Replaced, NotFound, Refused };
    Outcome outcome = Outcome::NotFound;
    int places = 0; // matches replaced
    int lines = 0;  // lines that held one
    ReplaceRefusal refusal;
    TextLines replaced; // the document after the replacement (Replaced only)
};

// One line with every match replaced; places receives how many there were.
std::string replaceInLine(std::string_view line, std::string_view find, std::string_view with,
                          int &places);

// The replacement over lines from request.from on; silent. An empty find text finds nothing.
ReplaceResult replaceInLines(const TextLines &lines, const ReplaceRequest &request);

// The warning of a refused replacement, naming its line (from 0) and what it would break.
std::string refusalText(const ReplaceRefusal &refusal);
// The notice of a replacement done: how many places in how many lines.
std::string replacedText(int places, int lines);
