#include "core/grid_fill.h"

#include "core/line_check.h"

#include <iterator>

namespace {

void put(std::vector<std::string> &row, std::size_t col, std::string text)
{
    if (row.size() <= col)
        row.resize(col + 1);
    row[col] = std::move(text);
}

} // namespace

GridTable fillGridTable(const std::vector<std::string> &lines, const std::string &fileName,
                        Messages &msgs)
{
    GridTable t;
    t.rows.reserve(lines.size() + 1);
    t.rows.emplace_back(); // the fixed row
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const long lineNo = static_cast<long>(i);
        LineScan scan = lineCheck(line, lineNo, msgs);
        if (!scan.ok)
            t.failed = true;

        std::vector<std::string> items = splitItems(line, scan);
        const std::size_t last = items.size() - 1;
        // Items before the last: a too-long one ends this line's items, and the rest of the
        // line from it on goes into its column.
        std::size_t failedAt = 0; // 1-based item number, 0 = none
        std::size_t offset = 0;   // where the item in hand starts in the line
        for (std::size_t k = 1; k <= last; ++k) {
            if (itemTooLong(items[k - 1])) {
                warnItemLength(msgs, lineNo, static_cast<int>(k));
                t.failed = true;
                failedAt = k;
                break;
            }
            offset += items[k - 1].size() + 1;
        }
        const bool lastTooLong = !failedAt && itemTooLong(items[last]);
        if (failedAt) {
            items.resize(failedAt);
            items[failedAt - 1] = line.substr(offset);
        }
        if (i == 0) {
            for (std::size_t k = 0; k < items.size(); ++k)
                put(t.rows[0], k + 1, items[k]);
        }

        if (!t.failed && lastTooLong) {
            warnItemLength(msgs, lineNo, static_cast<int>(last + 1));
            break; // this line and the ones after it stay out of the grid
        }
        if (i == 0) {
            t.columns = static_cast<int>(last) + 2;
            put(t.rows[0], 0, fileName);
        }
        // The row is the line's index followed by its items, moved rather than copied.
        std::vector<std::string> &row = t.rows.emplace_back();
        row.reserve(items.size() + 1);
        row.push_back(std::to_string(i));
        std::move(items.begin(), items.end(), std::back_inserter(row));
    }
    return t;
}
