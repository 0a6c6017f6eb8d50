// The line check and the item split over any bytes: the items put back together with commas
// are the line, every separator has an even number of double quotes before it, and no comma
// inside an item does. The reader's quick scan gives what the walk gives, wherever it
// decides a line itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/line_check.h"
#include "core/line_end_scan.h"
#include "fuzz_check.h"

namespace {

void quickScanAgreesWithTheWalk(std::string_view line)
{
    if (line.size() > 255
        || line.find_first_of(std::string_view("\r\x1a\0", 3)) != std::string_view::npos)
        return;
    std::string file(line);
    file += '\r';
    file.resize(line.size() + 257, '"'); // what lies behind the line's end must not count
    // Every width of the pass gives the same scan; the widest is the one checked in full.
    QuickScan quick;
    FUZZ_CHECK(lineEndScan()(file.data(), 256, &quick) == line.size());
    for (const CompareWidth width : {CompareWidth::Base, CompareWidth::Portable}) {
        QuickScan other;
        FUZZ_CHECK(lineEndScan(width)(file.data(), 256, &other) == line.size());
        FUZZ_CHECK(other.quick == quick.quick && other.separators == quick.separators
                   && other.longItem == quick.longItem && other.mask == quick.mask);
    }
    if (!quick.quick)
        return;
    const LineBounds walk = scanLine(line);
    FUZZ_CHECK(walk.ok());
    FUZZ_CHECK(quick.separators == walk.separators);
    const LineBounds fromMask = boundsOf(quick.mask);
    FUZZ_CHECK(fromMask.separators == walk.separators);
    int longItem = -1;
    for (int k = 0; k < walk.items(); ++k) {
        FUZZ_CHECK(k >= walk.separators || fromMask.sep[k] == walk.sep[k]);
        if (longItem < 0 && itemTooLong(walk.item(line, k)))
            longItem = k;
    }
    FUZZ_CHECK(quick.longItem == longItem);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    quickScanAgreesWithTheWalk(line);
    SilentMessages msgs;
    const LineScan scan = lineCheck(line, 0, msgs);
    FUZZ_CHECK(scan.ok == (msgs.shown == 0));
    const std::vector<std::string> items = splitItems(line, scan);
    FUZZ_CHECK(!items.empty());
    if (!scan.ok)
        return 0;

    FUZZ_CHECK(items.size() == scan.widths.size() + 1);
    FUZZ_CHECK(items.size() <= static_cast<std::size_t>(kMaxItems));
    std::string joined;
    std::size_t quotes = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) {
            FUZZ_CHECK(quotes % 2 == 0); // a separator
            joined += ',';
        }
        if (k + 1 < items.size())
            FUZZ_CHECK(static_cast<std::size_t>(scan.widths[k]) == items[k].size() + 1);
        for (const char c : items[k]) {
            if (c == ',')
                FUZZ_CHECK(quotes % 2 == 1); // a comma that stays in its item
            if (c == '"')
                ++quotes;
        }
        joined += items[k];
    }
    FUZZ_CHECK(joined == line);

    // Splitting by the widths of another line's scan never reads past the end.
    const LineScan other = lineCheck(",,,,,,,,", 0, msgs);
    for (const std::string &item : splitItems(line.substr(0, line.size() / 2), other))
        FUZZ_CHECK(item.size() <= line.size());
    return 0;
}
