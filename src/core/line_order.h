#pragma once

#include <string>
#include <vector>

#include "core/document.h"
#include "core/line_check.h"
#include "core/list_edit.h"
#include "core/messages.h"
#include "core/text_lines.h"

// The line order editor's work on its own copy of the document's lines: every line, the
// header included, can be moved, cut, copied, pasted, added empty and deleted, alone or as a
// block of lines; the document changes only when the copy is saved back. s is the selected
// line (-1 when none) and comes back as the line to select afterwards.
//
// The copy is a TextLines: taking it shares the document's bytes and copies only the views,
// and every operation moves views (a cut, a copy and a paste share the bytes as well). Each
// operation is also given on a list of strings, with the same results, for callers that hold
// their lines that way (tests, fuzzing).

enum class Side { Before, After };

// The line order editor also works on a block of selected lines, entries first .. last; a
// single selected line is the block of one. A block that names no entries does nothing.
struct LineBlock {
    int first = -1;
    int last = -1;
    int size() const { return last - first + 1; }
};

// True when the block names entries of the list (first <= last).
bool blockSelected(const std::vector<std::string> &work, LineBlock b);
bool blockSelected(const TextLines &work, LineBlock b);

// Cut: the block goes into buffer and out of the list, unless it holds every line (the list
// never becomes empty). Afterwards b is the one line to select: the line that moved into the
// block's first place, or the new last line when the block was at the end.
bool blockCut(std::vector<std::string> &work, LineBlock &b, std::vector<std::string> &buffer,
              ListEdits &edits);
bool blockCut(TextLines &work, LineBlock &b, TextLines &buffer, ListEdits &edits);
// Copy: the block's lines go into buffer.
bool blockCopy(const std::vector<std::string> &work, LineBlock b, std::vector<std::string> &buffer);
bool blockCopy(const TextLines &work, LineBlock b, TextLines &buffer);
// Delete: as cut, buffer untouched.
bool blockDelete(std::vector<std::string> &work, LineBlock &b, ListEdits &edits);
bool blockDelete(TextLines &work, LineBlock &b, ListEdits &edits);
// Inserts the buffer's lines before the block's first line or after its last; the block
// stays selected (b follows it). Refused with the 10000-line warning when the lines would not
// fit, and with an empty buffer.
bool blockPaste(std::vector<std::string> &work, LineBlock &b, Side side,
                const std::vector<std::string> &buffer, Messages &msgs, ListEdits &edits);
bool blockPaste(TextLines &work, LineBlock &b, Side side, const TextLines &buffer, Messages &msgs,
                ListEdits &edits);
// The block moved one place up (down): the line above (below) it goes behind (in front of)
// it, and b follows the block. Nothing at the top (bottom) of the list.
bool blockUp(std::vector<std::string> &work, LineBlock &b, ListEdits &edits);
bool blockDown(std::vector<std::string> &work, LineBlock &b, ListEdits &edits);
bool blockUp(TextLines &work, LineBlock &b, ListEdits &edits);
bool blockDown(TextLines &work, LineBlock &b, ListEdits &edits);

// Inserts an empty line of the selected line's shape before or after it, which stays
// selected: refused with the 10000-line warning when the list is full, or with the line
// check's warnings (naming the line as s) when the selected line fails it. True when added.
bool lineAdd(std::vector<std::string> &work, int &s, Side side, Messages &msgs, ListEdits &edits);
bool lineAdd(TextLines &work, int &s, Side side, Messages &msgs, ListEdits &edits);

// The empty line with as many items as the scanned line: one comma per separator, or "@"
// for a line of a single item, so that the new line is never an empty text.
std::string emptyLineLike(const LineScan &scan);

// Save: the list becomes every line of the document at once (edit.lines) and its row s,
// even when nothing was changed. A list of more than 10000 lines (a document that
// had them already) is refused with the 10000-line warning, and a list holding a line that
// the next load would refuse with that line's warning (line_rules.h); the document then keeps
// its lines (edit as it was). ends: how the document's file ends its lines.
// True when saved; the window closes either way.
bool lineOrderSave(const TextLines &work, int s, LineEnd ends, DocumentEdit &edit, Messages &msgs);

// Cancel: the document stays as it was; the main window's line (current, at the opening)
// follows the selection only when that moved up (or stayed). With no line selected it keeps
// its value. Returns the main window's line.
int lineOrderCancel(int s, int current);

// The warning of a list that cannot take another line.
void warnLineCountFull(Messages &msgs);
