#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/line_check.h"
#include "core/messages.h"

// The item settings window's work: the entries that list one line's items, and the rebuilds
// of every line of the document, either in the entries' order or with a new first item.
// A rebuild is all or nothing: the document changes only when every line could be rebuilt.

// "NN : item": the item's number in its line as it was read (01 .. 32), then its full text,
// quotes included. Moving and deleting entries never renumbers them.
std::string itemEntry(int number, std::string_view item);

// The item number an entry begins with, -1 when its first two characters are no number from
// 1 to 32.
int entryNumber(std::string_view entry);

// The entries of a line's items. The line check's warnings name the line as lineNo; false
// (and no entries) when it fails.
bool itemEntriesOf(std::string_view line, long lineNo, Messages &msgs,
                   std::vector<std::string> &entries);

// ItemOrder[1..32]: the item numbers of the entries in list order; -1 where none is listed.
using ItemOrder = std::array<std::int16_t, kMaxItems + 1>;
ItemOrder itemOrderOf(const std::vector<std::string> &entries);

// The line with its items in the listed order, joined by commas. Items the order does not
// name are dropped; a number beyond the line's own items gives an empty item, so that the
// columns of a short line stay where the other lines have them.
std::string reorderedLine(std::string_view line, const LineScan &scan, const ItemOrder &order);

// True when the entries are the listedItems entries of the line, in their listed order: none
// moved, none deleted.
bool entriesAsListed(const std::vector<std::string> &entries, int listedItems);

// Rewrites every line of the document in the order of the entries, listed from a line of
// listedItems items. With the entries as listed (none moved, none deleted) nothing changes.
// A line that fails the line check (its warnings name the line's index), or whose rebuilt
// text would be longer than 255 bytes, stops the whole save and the document keeps every
// line. When lines hold more items than were listed, the question naming how many such lines
// there are comes before the save, and No saves nothing. On success edit.lines holds the
// rebuilt lines and edit.row is kept. lines and ends: the document's lines and how its file
// ends them. True when saved (or left as it was); the window closes either way.
bool itemOrderSave(const std::vector<std::string> &entries, int listedItems, const TextLines &lines,
                   LineEnd ends, DocumentEdit &edit, Messages &msgs);

// The question before a rebuild that cuts items the list did not show from `lines` lines.
std::string itemLossQuestion(std::size_t lines);

enum class FirstItem {
    Empty,    // 追加保存: an empty first item
    QuotedOne // 特殊保存: the first item "1", in double quotes
};

// Puts a new first item in front of every line, the header included, after the question of
// its kind. Refused without the question, with the 32-item warning, when the list holds 32
// entries or a line of the document already has 32 items (it would get a 33rd, which the
// program's own load check refuses); refused with the 255-byte warning when a prefixed line
// would be longer. On success edit.lines holds the new lines and edit.row is kept. True when
// saved; the window closes whatever the answer.
bool firstItemSave(int entryCount, FirstItem kind, const TextLines &lines, LineEnd ends,
                   DocumentEdit &edit, Messages &msgs);
