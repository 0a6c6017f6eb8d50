#include "core/item_order.h"

#include <cstdio>
#include <cstring>

#include "core/line_check.h"
#include "core/line_rules.h"
#include "core/parallel_lines.h"

namespace {

const char *const kTooManyItems = "    ３２項目以上の追加はできません。           ";
const char *const kAddQuestion = "    保存しますか（追加項目は先頭に追加されます）。           ";
const char *const kSpecialQuestion =
    "    項目内容を \"1\" で保存しますか（追加項目は先頭に追加されます）。           ";

// Where each item of a scanned line starts and how long it is, by the widths of its scan:
// the same cut as splitItems, without making a string of every item.
struct ItemSpans {
    std::array<std::string_view, kMaxItems + 1> item{};
    int count = 0;
};

ItemSpans spansOf(std::string_view line, const LineScan &scan)
{
    ItemSpans spans;
    std::string_view rest = line;
    for (int width : scan.widths) {
        const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
        if (w == 0 || w > rest.size() || spans.count >= kMaxItems)
            break;
        spans.item[static_cast<std::size_t>(spans.count++)] = rest.substr(0, w - 1);
        rest.remove_prefix(w);
    }
    spans.item[static_cast<std::size_t>(spans.count++)] = rest;
    return spans;
}

ItemSpans spansOf(std::string_view line, const LineBounds &bounds)
{
    ItemSpans spans;
    spans.count = bounds.items();
    for (int k = 0; k < spans.count; ++k)
        spans.item[static_cast<std::size_t>(k)] = bounds.item(line, k);
    return spans;
}

// Writes the line rebuilt by order into out, whose room is used again line after line.
// line is the text the spans point into.
void rebuildInto(std::string &out, std::string_view line, const ItemSpans &spans,
                 const ItemOrder &order)
{
    // The size first, then the bytes straight into place: this runs for every line.
    std::array<std::string_view, kMaxItems> chosen{};
    int n = 0;
    std::size_t size = 0;
    for (int s = 1; s <= kMaxItems; ++s) {
        const int m = order[static_cast<std::size_t>(s)];
        if (m < 1 || m > kMaxItems)
            continue;
        const std::string_view item = m <= spans.count ? spans.item[static_cast<std::size_t>(m - 1)]
                                                       : std::string_view();
        chosen[static_cast<std::size_t>(n++)] = item;
        size += item.size();
    }
    if (n > 1)
        size += static_cast<std::size_t>(n - 1);

    // Lines as long as a line may be are put together in buffers with room behind them,
    // sixteen bytes at a time: much cheaper than a copy call for each of up to 32 short
    // items. The bytes copied past an item are written over by what follows it.
    constexpr std::size_t kChunk = 16;
    constexpr std::size_t kRoom = kMaxLineBytes + 1 + 2 * kChunk;
    if (line.size() + kChunk <= kRoom && size <= kMaxLineBytes + 1) {
        char from[kRoom];
        char to[kRoom + 2 * kChunk];
        if (!line.empty()) // an empty line may have no bytes to point at
            std::memcpy(from, line.data(), line.size());
        char *at = to;
        for (int k = 0; k < n; ++k) {
            if (k > 0)
                *at++ = ',';
            const std::string_view item = chosen[static_cast<std::size_t>(k)];
            if (item.empty())
                continue; // an item a short line lacks has no bytes to copy from
            const char *p = from + (item.data() - line.data());
            for (std::size_t c = 0; c < item.size(); c += kChunk)
                std::memcpy(at + c, p + c, kChunk);
            at += item.size();
        }
        out.assign(to, size);
        return;
    }
    out.resize(size);
    char *at = out.data();
    for (int k = 0; k < n; ++k) {
        if (k > 0)
            *at++ = ',';
        // An item a short line lacks stays empty (and has no bytes to copy from).
        const std::string_view item = chosen[static_cast<std::size_t>(k)];
        if (!item.empty())
            std::memcpy(at, item.data(), item.size());
        at += item.size();
    }
}

std::string rebuiltLine(std::string_view line, const ItemSpans &spans, const ItemOrder &order)
{
    std::string out;
    rebuildInto(out, line, spans, order);
    return out;
}

} // namespace

std::string itemEntry(int number, std::string_view item)
{
    char head[8];
    std::snprintf(head, sizeof head, "%02d : ", number);
    std::string entry = head;
    entry += item;
    return entry;
}

int entryNumber(std::string_view entry)
{
    if (entry.size() < 2 || entry[0] < '0' || entry[0] > '9' || entry[1] < '0' || entry[1] > '9')
        return -1;
    const int n = (entry[0] - '0') * 10 + (entry[1] - '0');
    return n >= 1 && n <= kMaxItems ? n : -1;
}

bool itemEntriesOf(std::string_view line, long lineNo, Messages &msgs,
                   std::vector<std::string> &entries)
{
    entries.clear();
    const LineScan scan = lineCheck(line, lineNo, msgs);
    if (!scan.ok)
        return false;
    const ItemSpans spans = spansOf(line, scan);
    for (int k = 0; k < spans.count; ++k)
        entries.push_back(itemEntry(k + 1, spans.item[static_cast<std::size_t>(k)]));
    return true;
}

ItemOrder itemOrderOf(const std::vector<std::string> &entries)
{
    ItemOrder order;
    order.fill(-1);
    for (std::size_t s = 0; s < entries.size() && s < static_cast<std::size_t>(kMaxItems); ++s)
        order[s + 1] = static_cast<std::int16_t>(entryNumber(entries[s]));
    return order;
}

std::string reorderedLine(std::string_view line, const LineScan &scan, const ItemOrder &order)
{
    return rebuiltLine(line, spansOf(line, scan), order);
}

std::string itemLossQuestion(std::size_t lines)
{
    return "    一覧より項目の多い行が " + std::to_string(lines)
           + " 行あり，一覧にない項目は削除されます。" + kLfCr + "    保存しますか。           ";
}

bool entriesAsListed(const std::vector<std::string> &entries, int listedItems)
{
    const ItemOrder order = itemOrderOf(entries);
    bool untouched = static_cast<int>(entries.size()) == listedItems;
    for (int s = 1; untouched && s <= listedItems; ++s)
        untouched = order[static_cast<std::size_t>(s)] == s;
    return untouched;
}

bool itemOrderSave(const std::vector<std::string> &entries, int listedItems, const TextLines &lines,
                   LineEnd ends, DocumentEdit &edit, Messages &msgs)
{
    const ItemOrder order = itemOrderOf(entries);
    // Nothing moved and nothing deleted: the save changes nothing, where a rebuild would cut
    // the items of longer lines and give shorter ones empty items.
    if (entriesAsListed(entries, listedItems))
        return true;

    auto rebuildLine = [&lines, &order, listedItems, ends](std::size_t i, TextLines &rebuilt,
                                                           Messages &m, std::size_t &losing) {
        const std::string_view line = lines[i];
        // The one-pass scan: ten thousand lines without a heap allocation for their items.
        const LineBounds bounds = scanLine(line);
        warnLineFaults(bounds, static_cast<long>(i), m);
        if (!bounds.ok())
            return false;
        if (bounds.items() > listedItems)
            ++losing; // lines with items the list does not show
        thread_local std::string next;
        rebuildInto(next, line, spansOf(line, bounds), order);
        // Empty items given to a short line can make it longer than a line may be; and no
        // line is left that the next load would refuse.
        const LineVerdict verdict = judgeLine(next, ends);
        if (!verdict.ok()) {
            warnLineVerdict(verdict, static_cast<long>(i), m);
            return false;
        }
        rebuilt.push_back(next);
        return true;
    };
    TextLines rebuilt;
    const ParallelLinesOutcome done = forEachLineInParallel(lines.size(), kMaxLineBytes + 1,
                                                            rebuilt, msgs, rebuildLine);
    if (!done.ok)
        return false;
    const std::size_t losing = done.tally;
    // Items the user deleted go without a question; those the list never showed do not.
    if (losing > 0
        && msgs.show(MsgKind::Information, itemLossQuestion(losing), MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return false;
    // The selected line stays the selected line.
    edit.lines = std::move(rebuilt);
    return true;
}

bool firstItemSave(int entryCount, FirstItem kind, const TextLines &lines, LineEnd ends,
                   DocumentEdit &edit, Messages &msgs)
{
    bool full = entryCount >= kMaxItems;
    for (std::size_t i = 0; !full && i < lines.size(); ++i)
        full = scanLine(lines[i]).items() >= kMaxItems;
    if (full) {
        msgs.show(MsgKind::Warning, kTooManyItems, MsgButtons::Yes);
        return false;
    }
    const bool special = kind == FirstItem::QuotedOne;
    if (msgs.show(MsgKind::Information, special ? kSpecialQuestion : kAddQuestion,
                  MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;

    const std::string_view prefix = special ? "\"1\"," : ",";
    TextLines rebuilt;
    rebuilt.reserve(lines.size());
    rebuilt.reserveBytes(lines.byteCount() + prefix.size() * lines.size());
    std::string next;
    long lineNo = 0;
    for (std::string_view line : lines) {
        if (prefix.size() + line.size() > kMaxLineBytes) {
            msgs.show(MsgKind::Warning, kLineTooLong, MsgButtons::Abort);
            return false;
        }
        next.assign(prefix);
        next += line;
        if (!lineAccepted(next, lineNo, msgs, ends))
            return false;
        rebuilt.push_back(next);
        ++lineNo;
    }
    // The selected line stays the selected line.
    edit.lines = std::move(rebuilt);
    return true;
}
