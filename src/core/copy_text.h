#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/grid_fill.h"
#include "core/text_lines.h"

// The text a copy hands to other programs, built from the document's CP932 bytes: the grid's
// cells as tab-separated values (what a spreadsheet or a mail takes as cells), and whole
// lines as the file holds them. The bytes are decoded for the clipboard by the caller.

// An item as a cell's value: an item enclosed in double quotes loses them and its doubled
// quotes become single; any other item is its value as it stands.
std::string itemValue(std::string_view item);

// An item as one tab-separated cell: its value. A value holding a tab or a line end, or
// beginning with a double quote, would fall apart into other cells or rows in a spreadsheet:
// it is enclosed in double quotes with its own quotes doubled, the form spreadsheets read
// back as that one cell.
std::string cellText(std::string_view item);

// The cells (as cellText gives them) of the grid table at lines x items: one row a line (items
// counted from 0, lines as the grid's rows show them, row = line + 1), the cells of a row separated
// by a tab, the rows by LF, no line end after the last. Both lists in ascending order; an item the
// line does not hold gives an empty cell, so every row has as many cells.
std::string tabSeparatedCells(const GridTable &table, const std::vector<int> &lines,
                              const std::vector<int> &items);

// The lines (indexes in ascending order), each as the file holds it and followed by LF.
std::string wholeLines(const TextLines &lines, const std::vector<int> &indexes);
