#pragma once

#include <string>
#include <vector>

#include "core/messages.h"

// The cells of the grid built from the document's lines: row 0 is the fixed row (the file
// name and the header's items), row r shows line r - 1 with its index in column 0. Every
// line is checked again on the way; faults are reported and the fill goes on, except that an
// over-long last item ends it at that line.
struct GridTable {
    std::vector<std::vector<std::string>> rows; // rows[r][c]; rows may be shorter or longer than columns
    int columns = 1;                            // header items + 1
    bool failed = false;
    int rowCount() const { return static_cast<int>(rows.size()); }
};

GridTable fillGridTable(const std::vector<std::string> &lines, const std::string &fileName,
                        Messages &msgs);
