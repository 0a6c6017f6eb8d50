#include "core/copy_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "core/line_check.h"

namespace {

bool enclosed(std::string_view item)
{
    return item.size() >= 2 && item.front() == '"' && item.back() == '"';
}

bool needsTsvQuotes(std::string_view value)
{
    if (!value.empty() && value.front() == '"')
        return true;
    for (const char c : value)
        if (static_cast<unsigned char>(c) <= '\r' && (c == '\t' || c == '\n' || c == '\r'))
            return true;
    return false;
}

// Writes the item's value at p: without enclosing quotes and with "" made ", or as it
// stands. At most the item's bytes; returns the end.
char *writeValue(char *p, std::string_view item)
{
    if (!enclosed(item)) {
        std::memcpy(p, item.data(), item.size());
        return p + item.size();
    }
    const std::string_view inner = item.substr(1, item.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        *p++ = inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return p;
}

// Writes the item as one tab-separated cell at p: at most twice its bytes and two quotes.
char *writeCell(char *p, std::string_view item)
{
    // Most items are plain: copied at once, after one look at their bytes.
    if (!enclosed(item) && !needsTsvQuotes(item)) {
        std::memcpy(p, item.data(), item.size());
        return p + item.size();
    }
    char *const start = p;
    p = writeValue(p, item);
    if (!needsTsvQuotes(std::string_view(start, static_cast<std::size_t>(p - start))))
        return p;
    const std::string value(start, p);
    p = start;
    *p++ = '"';
    for (const char c : value) {
        *p++ = c;
        if (c == '"')
            *p++ = '"';
    }
    *p++ = '"';
    return p;
}

// A line without a double quote, tab or line end gives every item as its value and every
// value as its cell: its items are copied without a look at each one. memchr's SIMD walks
// the line four times faster than a loop over its bytes walks it once.
bool plainLine(std::string_view line)
{
    for (const char c : {'"', '\t', '\n', '\r'})
        if (std::memchr(line.data(), c, line.size()))
            return false;
    return true;
}

} // namespace

std::string itemValue(std::string_view item)
{
    std::string out(item.size(), '\0');
    out.resize(static_cast<std::size_t>(writeValue(out.data(), item) - out.data()));
    return out;
}

std::string cellText(std::string_view item)
{
    std::string out(2 * item.size() + 2, '\0');
    out.resize(static_cast<std::size_t>(writeCell(out.data(), item) - out.data()));
    return out;
}

std::string tabSeparatedCells(const GridTable &table, const std::vector<int> &lines,
                              const std::vector<int> &items)
{
    std::string out;
    if (lines.empty() || items.empty())
        return out;
    // The row's items are found in one walk of its separators, up to the last item copied.
    const int upTo = std::min(items.back() + 1, kMaxItems);
    // Written in place into room for the longest text the rows can give: each cell at most
    // twice its item and two quotes, a tab or a line feed after each.
    std::size_t room = 0;
    for (const int line : lines)
        if (table.lines && line >= 0 && static_cast<std::size_t>(line) < table.lines->size())
            room += 2 * table.lines->line(static_cast<std::size_t>(line)).size();
    room += lines.size() * items.size() * 3;
    out.resize(room);
    char *p = out.data();
    std::array<std::string_view, kMaxItems> cells;
    bool firstRow = true;
    for (const int line : lines) {
        if (!firstRow)
            *p++ = '\n';
        firstRow = false;
        const int held = table.rowItems(line + 1, cells.data(), upTo);
        const bool plain = held > 0 && plainLine(table.lines->line(static_cast<std::size_t>(line)));
        bool firstCell = true;
        for (const int item : items) {
            if (!firstCell)
                *p++ = '\t';
            firstCell = false;
            if (item >= held) // an item the line does not hold is an empty cell
                continue;
            const std::string_view cell = cells[static_cast<std::size_t>(item)];
            if (plain) {
                std::memcpy(p, cell.data(), cell.size());
                p += cell.size();
            } else {
                p = writeCell(p, cell);
            }
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::string wholeLines(const TextLines &lines, const std::vector<int> &indexes)
{
    std::string out;
    std::size_t bytes = 0;
    for (const int i : indexes)
        if (i >= 0 && static_cast<std::size_t>(i) < lines.size())
            bytes += lines[static_cast<std::size_t>(i)].size() + 1;
    out.reserve(bytes);
    for (const int i : indexes) {
        if (i < 0 || static_cast<std::size_t>(i) >= lines.size())
            continue;
        out.append(lines[static_cast<std::size_t>(i)]);
        out.push_back('\n');
    }
    return out;
}
