#pragma once

#include <cstdint>

#include "core/messages.h"
#include "core/text_lines.h"

enum class MergeSide { BeforeCurrent, AfterCurrent };

// Inserts every line of other (its first line included) before or after line current of
// doc. Before: the line that was current moves down and stays current (current + m).
// After: current stays. With no current line (-1, or one the document does not have) the
// lines go to the start of the document and the first of them becomes current.
// When the result would pass 10000 lines, the refusal is shown and doc and current stay as
// they were; returns false then.
bool mergeLines(TextLines &doc, const TextLines &other, std::int16_t &current, MergeSide side,
                Messages &msgs);

// The other file was checked against its own first line only. True when its lines may go
// into doc: its first line has as many items as doc's header (or one of the two is not
// there to count), or the user lets them in after the question that names both counts.
// The other file was read without the item length test of its lines' last items. The first of
// its lines that the next load of the document (whose lines end in lineEnd) would refuse, with
// that load's warning naming the line by its index in other; -1, and nothing shown, when every
// line may go in.
long refusedMergeLine(const TextLines &other, LineEnd lineEnd, Messages &msgs);

bool confirmItemCounts(const TextLines &doc, const TextLines &other, Messages &msgs);

// The question when the other file's first line is the document's header line.
inline constexpr const char *kAskLeaveOutSameHeader =
    "    先頭行が同じです。先頭行を除いて追加しますか。           ";

// The lines of other to merge into doc: when other's first line is doc's header line, byte
// for byte, the user is asked whether to leave it out (はい, the default, leaves it out).
TextLines linesToMerge(const TextLines &doc, const TextLines &other, Messages &msgs);
