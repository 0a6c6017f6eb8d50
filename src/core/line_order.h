#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "core/line_check.h"
#include "core/list_edit.h"
#include "core/messages.h"

// The line order editor's work on its own copy of the document's lines: every line, the
// header included, can be moved, cut, copied, pasted, added empty and deleted; the document
// changes only when the copy is saved back. s is the selected line (-1 when none) and comes
// back as the line to select afterwards; up, down and delete are those of list_edit.h.

enum class Side { Before, After };

// Cut: the selected line goes into buffer and out of the list, unless it is the only line.
// True when it was cut (the paste buttons may then be used).
bool lineCut(std::vector<std::string> &work, int &s, std::string &buffer, ListEdits &edits);

// Copy: the selected line goes into buffer. True when a line was selected.
bool lineCopy(const std::vector<std::string> &work, int s, std::string &buffer);

// Inserts buffer before or after the selected line, which stays selected. Refused with the
// 10000-line warning when the list is full. True when inserted.
bool linePaste(std::vector<std::string> &work, int &s, Side side, const std::string &buffer,
               Messages &msgs, ListEdits &edits);

// Inserts an empty line of the selected line's shape before or after it, which stays
// selected: refused with the 10000-line warning when the list is full, or with the line
// check's warnings (naming the line as s) when the selected line fails it. True when added.
bool lineAdd(std::vector<std::string> &work, int &s, Side side, Messages &msgs, ListEdits &edits);

// The empty line with as many items as the scanned line: one comma per separator, or "@"
// for a line of a single item, so that the new line is never an empty text.
std::string emptyLineLike(const LineScan &scan);

// Save: the list replaces every line of the document at once, CurrentRow becomes s and
// Changed set, even when nothing was changed. A list of more than 10000 lines (a document that
// had them already) is refused with the 10000-line warning, and a list holding a line that
// the next load would refuse with that line's warning (line_rules.h); the document then keeps
// its lines.
// True when saved; the window closes either way.
bool lineOrderSave(const std::vector<std::string> &work, int s, DocumentState &st, Messages &msgs);

// Cancel: the document stays as it was; the main window's line follows the selection only
// when that moved up (or stayed). With no line selected CurrentRow keeps its value.
void lineOrderCancel(int s, DocumentState &st);

// The warning of a list that cannot take another line.
void warnLineCountFull(Messages &msgs);
