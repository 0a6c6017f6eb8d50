#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_state.h"
#include "core/ini_file.h"

// The range of the default column width of the grid: the grid settings dialog takes no
// other, and one read from the settings file outside it (0 hides every column, 5000 makes
// each wider than the screen) gives way to the default.
inline constexpr int kMinColumnWidth = 16;
inline constexpr int kMaxColumnWidth = 256;

// The remembered column widths of the grid: up to 32 files, slot 1 most recent, in the
// settings sections "ResumeFileName" and "ResumeColumNum".

// Slots 1..32 of both sections into the working copies (missing keys read as empty).
void readResumeSlots(const IniFile &ini, DocumentState &st);
// Slots 1..32 of both working copies into the two sections, all 32 keys of each.
void writeResumeSlots(IniFile &ini, const DocumentState &st);

// The first slot whose remembered path contains fileName as a part, or 0 when none does.
int findResumeSlot(const DocumentState &st, std::string_view fileName);

// On the working copies as readResumeSlots left them (the caller writes them back):
// moves fileName with its widths to slot 1: the slots above its old place (or all of them,
// dropping slot 32, when it had none) move down by one.
void storeResumeSlot(DocumentState &st, const std::string &fileName, const std::string &widths);

// "84,84,120" from column widths, and back; entries that are not numbers come back empty,
// and an empty list gives no entries.
std::string formatWidths(const std::vector<int> &widths);
std::vector<std::optional<int>> parseWidths(std::string_view list);
