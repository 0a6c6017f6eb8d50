#pragma once

#include "core/document_state.h"
#include "core/messages.h"

// The record tables behind the record window's slots: TitleKoumoku from the header line,
// EditKoumoku and KoumokuCount from line CurrentRow. Slots 1..32 start as their number
// ('01 : ' .. '32 : '), which is what a slot beyond the line's items keeps.

// Titles: the number followed by the first 16 bytes of the header's item. False, with
// LoadError set, when there is no header or it fails the line check (the check shows its
// warning naming line 0).
bool fillTitleTable(DocumentState &st, Messages &msgs);

// Items: the full texts of line CurrentRow. False, with LoadError set and KoumokuCount kept,
// when that line does not exist or fails the line check.
bool fillItemTable(DocumentState &st, Messages &msgs);
