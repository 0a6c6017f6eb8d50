#include "core/grid_fill.h"

#include "core/line_check.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace {

// Grid row r shows line r - 1; the fixed row shows the header's items.
int lineOfRow(int row)
{
    return row == 0 ? 0 : row - 1;
}

// Lines of up to this many bytes have their separators kept as bits.
constexpr std::size_t kMaskedBytes = 256;

// Byte index of separator j (from 0) of a mask that has it.
std::size_t nthSeparator(const SeparatorMask &mask, int j)
{
    for (std::size_t w = 0; w < mask.size(); ++w) {
        std::uint64_t m = mask[w];
        const int here = __builtin_popcountll(m);
        if (j < here) {
            for (; j > 0; --j)
                m &= m - 1;
            return w * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
        }
        j -= here;
    }
    return kMaskedBytes;
}

} // namespace

int GridTable::itemCount(int row) const
{
    const int line = lineOfRow(row);
    if (row < 0 || row > shownLines || line >= static_cast<int>(heldItems.size()))
        return 0;
    return heldItems[static_cast<std::size_t>(line)];
}

std::string_view GridTable::item(int col, int row) const
{
    const int n = itemCount(row);
    if (col < 1 || col > n || !lines)
        return {};
    const std::size_t line = static_cast<std::size_t>(lineOfRow(row));
    const std::string_view text = lines->line(line);
    const int k = col - 1;
    // Items are parted by one separator each; the last one held runs to the end of the line
    // (a too-long item takes the rest of its line with it).
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (text.size() > kMaskedBytes) {
        const std::vector<std::uint32_t> &starts = wideItemStarts.at(line);
        begin = starts[static_cast<std::size_t>(k)];
        if (k + 1 < n)
            end = starts[static_cast<std::size_t>(k) + 1] - 1;
    } else {
        const SeparatorMask &mask = separators[line];
        if (k > 0)
            begin = nthSeparator(mask, k - 1) + 1;
        if (k + 1 < n)
            end = nthSeparator(mask, k);
    }
    return text.substr(begin, end - begin);
}

int GridTable::rowItems(int row, std::string_view *out, int max) const
{
    const int held = itemCount(row);
    const int n = std::min(held, max);
    if (n <= 0 || !lines)
        return 0;
    const std::size_t line = static_cast<std::size_t>(lineOfRow(row));
    const std::string_view text = lines->line(line);
    if (text.size() > kMaskedBytes) {
        for (int col = 1; col <= n; ++col)
            out[col - 1] = item(col, row);
        return n;
    }
    // Separator k ends item k; the row's last item runs to the end of the line, as item()
    // gives it.
    const SeparatorMask &mask = separators[line];
    std::size_t begin = 0;
    int k = 0;
    for (std::size_t w = 0; w < mask.size() && k < n && k + 1 < held; ++w) {
        for (std::uint64_t m = mask[w]; m != 0 && k < n && k + 1 < held; m &= m - 1) {
            const std::size_t sep = w * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
            out[k++] = text.substr(begin, sep - begin);
            begin = sep + 1;
        }
    }
    if (k < n)
        out[k++] = text.substr(begin);
    return k;
}

namespace {

// The row of a line that still holds the bytes it was loaded with: it passed every test then,
// and its kept separators part it. Returns its items.
int addKnownLine(GridTable &t, const SeparatorMask &known)
{
    t.separators.push_back(known);
    int count = 1;
    for (std::uint64_t w : known)
        count += __builtin_popcountll(w);
    t.heldItems.push_back(static_cast<std::uint8_t>(count));
    return count;
}

// Keeps where the first count items of line i begin: as bits for a line of up to 256 bytes,
// as offsets for a longer one.
void keepItemStarts(GridTable &t, std::size_t i, std::string_view line, const LineBounds &b,
                    int count)
{
    SeparatorMask mask{};
    // Line i is the next one of the fill, or one the table already holds.
    const bool held = i < t.separators.size();
    if (held)
        t.wideItemStarts.erase(i);
    if (line.size() > kMaskedBytes) {
        std::vector<std::uint32_t> &starts = t.wideItemStarts[i];
        for (int k = 0; k < count; ++k)
            starts.push_back(k == 0 ? 0 : b.sep[k - 1] + 1);
    } else {
        for (int k = 0; k + 1 < count; ++k)
            mask[b.sep[k] / 64] |= 1ULL << (b.sep[k] % 64);
    }
    if (held) {
        t.separators[i] = mask;
        t.heldItems[i] = static_cast<std::uint8_t>(count);
    } else {
        t.separators.push_back(mask);
        t.heldItems.push_back(static_cast<std::uint8_t>(count));
    }
}

struct CheckedLine {
    int items = 0;         // the items of the line, those behind a too-long one included
    bool endsFill = false; // an over-long last item: the line and the ones after it stay out
};

// The row of line i checked again, with its warnings: a too-long item before the last ends
// this line's items, and the rest of the line from it on goes into its column.
CheckedLine addCheckedLine(GridTable &t, std::string_view line, std::size_t i, Messages &msgs)
{
    const long lineNo = static_cast<long>(i);
    const LineBounds b = scanLine(line);
    warnLineFaults(b, lineNo, msgs);
    if (!b.ok())
        t.failed = true;
    const int last = b.items() - 1;
    int failedAt = 0; // 1-based item number, 0 = none
    for (int k = 1; k <= last; ++k) {
        if (itemTooLong(b.item(line, k - 1))) {
            warnItemLength(msgs, lineNo, k);
            t.failed = true;
            failedAt = k;
            break;
        }
    }
    const bool lastTooLong = !failedAt && itemTooLong(b.item(line, last));
    keepItemStarts(t, i, line, b, failedAt ? failedAt : last + 1);

    CheckedLine checked;
    checked.items = last + 1;
    if (!t.failed && lastTooLong) {
        warnItemLength(msgs, lineNo, last + 1);
        checked.endsFill = true;
    }
    return checked;
}

} // namespace

GridTable fillGridTable(const TextLines &lines, const std::string &fileName, Messages &msgs,
                        const LineScanCache *scans, std::shared_ptr<const TextLines> snapshot)
{
    GridTable t;
    t.separators.reserve(lines.size());
    t.heldItems.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        int items = 0;
        if (const SeparatorMask *known = scans ? scans->find(i, line) : nullptr) {
            items = addKnownLine(t, *known);
        } else {
            const CheckedLine checked = addCheckedLine(t, line, i, msgs);
            if (checked.endsFill)
                break;
            items = checked.items;
        }
        if (i == 0) {
            t.columns = items + 1;
            t.fileName = fileName;
        }
        ++t.shownLines;
    }
    t.lines = snapshot && snapshot->sameLinesAs(lines) ? std::move(snapshot)
                                                       : std::make_shared<const TextLines>(lines);
    return t;
}

void replaceGridLine(GridTable &t, std::shared_ptr<const TextLines> lines, std::size_t i)
{
    t.lines = std::move(lines);
    if (!t.lines || i >= t.heldItems.size() || i >= t.lines->size())
        return;
    const std::string_view line = t.lines->line(i);
    const LineBounds b = scanLine(line);
    keepItemStarts(t, i, line, b, b.items());
}

std::future<BackgroundGridFill::Result> BackgroundGridFill::launchAsync(
    std::function<Result()> fill)
{
    return std::async(std::launch::async, std::move(fill));
}

BackgroundGridFill::BackgroundGridFill(std::shared_ptr<const TextLines> lines, std::string fileName,
                                       const LineScanCache *scans, const Launch &launch)
    : m_lines(std::move(lines))
{
    struct Job {
        std::shared_ptr<const TextLines> lines;
        std::string fileName;
        std::optional<LineScanCache> scans;
    };
    auto job = std::make_shared<Job>();
    job->lines = m_lines;
    job->fileName = std::move(fileName);
    if (scans)
        job->scans = *scans;
    // The job is shared, so that the fill can be handed to a deferred future when no thread
    // can be started.
    auto fill = [job] {
        Result r;
        r.table = fillGridTable(*job->lines, job->fileName, r.warnings,
                                job->scans ? &*job->scans : nullptr, job->lines);
        return r;
    };
    try {
        m_result = launch(fill);
    } catch (const std::system_error &) {
        // No thread to be had: the fill runs on the caller's thread when it is taken.
        m_result = std::async(std::launch::deferred, fill);
    }
}

BackgroundGridFill::~BackgroundGridFill()
{
    if (m_result.valid())
        m_result.wait();
}

GridTable BackgroundGridFill::take(Messages &msgs)
{
    Result r = m_result.get();
    r.warnings.replayTo(msgs);
    return std::move(r.table);
}
