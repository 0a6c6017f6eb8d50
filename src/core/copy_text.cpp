#include "core/copy_text.h"

#include <cstddef>

namespace {

bool enclosed(std::string_view item)
{
    return item.size() >= 2 && item.front() == '"' && item.back() == '"';
}

bool needsTsvQuotes(std::string_view value)
{
    if (!value.empty() && value.front() == '"')
        return true;
    return value.find_first_of("\t\n\r") != std::string_view::npos;
}

// Appends the item's value: without enclosing quotes and with "" made ", or as it stands.
void appendValue(std::string &out, std::string_view item)
{
    if (!enclosed(item)) {
        out.append(item);
        return;
    }
    const std::string_view inner = item.substr(1, item.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out.push_back(inner[i]);
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
}

} // namespace

std::string itemValue(std::string_view item)
{
    std::string out;
    appendValue(out, item);
    return out;
}

void appendCell(std::string &out, std::string_view item)
{
    const std::size_t start = out.size();
    appendValue(out, item);
    if (!needsTsvQuotes(std::string_view(out).substr(start)))
        return;
    const std::string value = out.substr(start);
    out.resize(start);
    out.push_back('"');
    for (const char c : value) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    out.push_back('"');
}

std::string tabSeparatedCells(const GridTable &table, const std::vector<int> &lines,
                              const std::vector<int> &items)
{
    std::string out;
    if (lines.empty() || items.empty())
        return out;
    // A full row of a line of 255 bytes is at most its bytes and the separators between.
    out.reserve(lines.size() * (items.size() + 64));
    bool firstRow = true;
    for (const int line : lines) {
        if (!firstRow)
            out.push_back('\n');
        firstRow = false;
        bool firstCell = true;
        for (const int item : items) {
            if (!firstCell)
                out.push_back('\t');
            firstCell = false;
            appendCell(out, table.item(item + 1, line + 1));
        }
    }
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
