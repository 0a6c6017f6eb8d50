#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/line_check.h"
#include "core/messages.h"
#include "core/text_lines.h"

// The load check's rules for one line, asked before a command leaves that line in the
// document, so that no command writes a file the next load refuses.
//
// A line passes when it has at most 255 bytes, passes the comma, double-quote and item-count
// tests, has no item over 128 bytes, and holds no byte that would end or cut it when read
// back: CR, NUL or Ctrl+Z, and LF in a file of LF lines (in a file of CR lines an LF is text).
enum class LineRefusal { None, TooLong, LineEndInside, ScanFault, ItemTooLong };

struct LineVerdict {
    LineRefusal refusal = LineRefusal::None;
    int item = 0;      // for ItemTooLong: the first item (from 1) over 128 bytes
    LineBounds bounds; // for ScanFault: the scan whose tests failed
    bool ok() const { return refusal == LineRefusal::None; }
};

// Silent: what the load check would make of line.
LineVerdict judgeLine(std::string_view line, LineEnd lineEnd = LineEnd::CrLf);

// The refusal of a line that breaks a rule, naming it as line lineNo (from 0, as the load
// check counts): the load check's own texts for the comma, quote, item-count and item-length
// tests, the edit's text for a line over 255 bytes. Nothing is shown for a line that passes.
void warnLineVerdict(const LineVerdict &verdict, long lineNo, Messages &msgs);

// judgeLine and, for a line that breaks a rule, its warning; true when the line passes.
bool lineAccepted(std::string_view line, long lineNo, Messages &msgs,
                  LineEnd lineEnd = LineEnd::CrLf);

// The first line (its index) of lines that breaks a rule, -1 when every line passes.
long firstRefusedLine(const TextLines &lines, LineEnd lineEnd = LineEnd::CrLf);
long firstRefusedLine(const std::vector<std::string> &lines, LineEnd lineEnd = LineEnd::CrLf);

// firstRefusedLine and the warning of the refused line, named by its index; true when every
// line passes.
bool everyLineAccepted(const TextLines &lines, Messages &msgs, LineEnd lineEnd = LineEnd::CrLf);
bool everyLineAccepted(const std::vector<std::string> &lines, Messages &msgs,
                       LineEnd lineEnd = LineEnd::CrLf);
