#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_state.h"
#include "core/messages.h"

// The record tables behind the record window's slots: recordLabels from the header line of
// lines, recordValues and recordFieldCount from line row. Slots 1..32 start as their number
// ('01 : ' .. '32 : '), which is what a slot beyond the line's items keeps.

// Titles: the number followed by the first 16 bytes of the header's item. False, with
// recordLineRefused set, when there is no header or it fails the line check (the check shows its
// warning naming line 0). shownBytes, when given, receives for each slot how many bytes of
// its title are to be shown: all, but for the lead byte of a double-byte character that the
// 16-byte cut went through, which alone would show as a stray glyph.
using TitleLengths = std::array<std::size_t, DocumentState::kRecordSlots + 1>;
bool fillTitleTable(const TextLines &lines, DocumentState &st, Messages &msgs,
                    TitleLengths *shownBytes = nullptr);

// True when the cut of text after n bytes goes through a double-byte character: byte n-1
// is the lead byte of a pair, counted from the text's start.
bool cutsThroughCharacter(std::string_view text, std::size_t n);

// Items: the full texts of line row. False, with recordLineRefused set and recordFieldCount kept,
// when that line does not exist or fails the line check.
bool fillItemTable(const TextLines &lines, DocumentState &st, int row, Messages &msgs);

// Writing a record back: its fields are joined with commas, so the line reads back as the
// same fields only when no field holds a separator of its own. A field with an odd number of
// double quotes swallows the commas behind it into one item; a comma outside double quotes
// cuts the field in two.

// The first field (counted from 1) with an odd number of double quotes; 0 when none.
int fieldWithStrayQuote(const std::vector<std::string> &fields);
// True when the field holds a comma that the line check would take for a separator: one that
// an even number of double quotes precede within the field.
bool holdsBareComma(std::string_view field);
// The field as one quoted item: enclosed in double quotes, each double quote of its own
// doubled, so that every comma of it lies inside the quotes and its quotes stay paired.
std::string enclosedInQuotes(std::string_view field);
std::string joinFields(const std::vector<std::string> &fields);
// True when line passes the line check's tests and its items are exactly these fields, in
// number and in bytes.
bool splitsBackInto(std::string_view line, const std::vector<std::string> &fields);

// The rules a field's text passes on its way into a line, with the record window's words,
// shared by every command that writes a typed item: the record window for each of its
// fields, the grid's cell edit for its one item. itemNo names the item (from 1).

// A field with an odd number of double quotes is refused with a warning naming the item.
bool fieldQuotesPaired(std::string_view field, int itemNo, Messages &msgs);
// A field holding a bare comma is enclosed in double quotes after the question naming the
// item; false, and the field as it was, at いいえ.
bool fieldCommasSettled(std::string &field, int itemNo, Messages &msgs);
// True when line is short enough, splits back into exactly these items and passes the next
// load's rules for a file whose lines end in lineEnd (line_rules.h: no item over 128 bytes, no
// byte that ends the line when read back); otherwise the refusal (the line's length, that it
// does not part as shown, or the load's own warning, naming line row).
bool lineHoldsFields(std::string_view line, const std::vector<std::string> &fields, int row,
                     Messages &msgs, LineEnd lineEnd = LineEnd::CrLf);

// The items of a line that passes the line check's tests, quotes kept; empty when it fails.
std::vector<std::string> lineItems(std::string_view line);
// The line with item itemNo (from 1) replaced by bytes, every other byte of it kept; the
// line as it was when it has no such item or fails the line check's tests.
std::string withItemReplaced(std::string_view line, int itemNo, std::string_view bytes);
