#include "core/grid_fill.h"

#include "core/line_check.h"

namespace {

// Grid row r shows line r - 1; the fixed row shows the header's items.
int lineOfRow(int row) { return row == 0 ? 0 : row - 1; }

} // namespace

int GridTable::itemCount(int row) const
{
    const int line = lineOfRow(row);
    if (row < 0 || row > shownLines || line + 1 >= static_cast<int>(lineItems.size()))
        return 0;
    return static_cast<int>(lineItems[line + 1] - lineItems[line]);
}

std::string_view GridTable::item(int col, int row) const
{
    const int n = itemCount(row);
    if (col < 1 || col > n || !lines)
        return {};
    const int line = lineOfRow(row);
    const std::string_view text = lines->line(static_cast<std::size_t>(line));
    const std::uint32_t base = lineItems[line];
    const int k = col - 1;
    const std::size_t begin = itemStart[base + k];
    // Items are parted by one separator each; the last one runs to the end of the line (a
    // too-long item takes the rest of its line with it).
    const std::size_t end = k + 1 < n ? itemStart[base + k + 1] - 1 : text.size();
    return text.substr(begin, end - begin);
}

GridTable fillGridTable(const TextLines &lines, const std::string &fileName, Messages &msgs,
                        const LineScanCache *scans, std::shared_ptr<const TextLines> snapshot)
{
    GridTable t;
    t.itemStart.reserve(lines.size() * 8);
    t.lineItems.reserve(lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const long lineNo = static_cast<long>(i);
        LineBounds b;
        // A line that still holds the bytes it was loaded with passed every test then.
        const bool known = scans && scans->find(i, line, b);
        if (!known) {
            b = scanLine(line);
            warnLineFaults(b, lineNo, msgs);
            if (!b.ok())
                t.failed = true;
        }

        const int last = b.items() - 1;
        // Items before the last: a too-long one ends this line's items, and the rest of the
        // line from it on goes into its column.
        int failedAt = 0; // 1-based item number, 0 = none
        if (!known) {
            for (int k = 1; k <= last; ++k) {
                if (itemTooLong(b.item(line, k - 1))) {
                    warnItemLength(msgs, lineNo, k);
                    t.failed = true;
                    failedAt = k;
                    break;
                }
            }
        }
        const bool lastTooLong = !known && !failedAt && itemTooLong(b.item(line, last));
        const int count = failedAt ? failedAt : last + 1;
        for (int k = 0; k < count; ++k)
            t.itemStart.push_back(k == 0 ? 0 : b.sep[k - 1] + 1);
        t.lineItems.push_back(static_cast<std::uint32_t>(t.itemStart.size()));

        if (!t.failed && lastTooLong) {
            warnItemLength(msgs, lineNo, last + 1);
            break; // this line and the ones after it stay out of the grid
        }
        if (i == 0) {
            t.columns = last + 2;
            t.fileName = fileName;
        }
        ++t.shownLines;
    }
    t.lines = snapshot && snapshot->holds(lines) ? std::move(snapshot) : std::make_shared<const TextLines>(lines);
    return t;
}
