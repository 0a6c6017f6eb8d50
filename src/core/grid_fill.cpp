#include "core/grid_fill.h"

#include "core/line_check.h"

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
    t.rows.emplace_back(); // the fixed row
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const long lineNo = static_cast<long>(i);
        LineScan scan = lineCheck(line, lineNo, msgs);
        if (!scan.ok)
            t.failed = true;

        std::vector<std::string> row;
        put(row, 0, std::to_string(i));
        std::vector<std::string> items = splitItems(line, scan);
        const std::size_t last = items.size() - 1;

        // Items before the last: a too-long one ends this line's items, and the rest of the
        // line from it on goes into its column.
        std::size_t failedAt = 0; // 1-based item number, 0 = none
        std::size_t offset = 0;   // where the item in hand starts in the line
        for (std::size_t k = 1; k <= last; ++k) {
            const std::string &item = items[k - 1];
            put(row, k, item);
            if (i == 0)
                put(t.rows[0], k, item);
            if (itemTooLong(item)) {
                warnItemLength(msgs, lineNo, static_cast<int>(k));
                t.failed = true;
                failedAt = k;
                break;
            }
            offset += item.size() + 1;
        }
        const std::size_t restCol = failedAt ? failedAt : last + 1;
        std::string rest = failedAt ? line.substr(offset) : items[last];
        if (i == 0)
            put(t.rows[0], restCol, rest);
        put(row, restCol, std::move(rest));

        if (!t.failed && itemTooLong(items[last])) {
            warnItemLength(msgs, lineNo, static_cast<int>(last + 1));
            break; // this line and the ones after it stay out of the grid
        }
        if (i == 0) {
            t.columns = static_cast<int>(items.size()) + 1;
            put(t.rows[0], 0, fileName);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}
