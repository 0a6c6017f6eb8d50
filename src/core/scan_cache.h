#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/line_check.h"
#include "core/text_lines.h"

// The scans of the lines of a load, kept for the first grid fill after it. An entry is used
// only while the document's line at its index still holds the bytes it was scanned from,
// so a window that replaces or edits documentLines in any way can never make the fill use a
// scan of other bytes.
class LineScanCache {
public:
    LineScanCache();

    void clear();
    // The next line of the load: the scan of a clean line (one that passed every test of the
    // load: line check and the length of every item), the only lines whose scan is reused.
    void addClean(const SeparatorMask &separators);
    void addOther();
    // The load has ended; lines are the lines it appended, in order.
    void finish(const TextLines &lines);

    std::size_t size() const { return m_clean.size(); }
    // The separators of line i when line still holds the bytes that were scanned and they
    // were clean; null otherwise.
    const SeparatorMask *find(std::size_t i, std::string_view line) const;
    // The scanned lines themselves, a snapshot shared with whoever shows them.
    std::shared_ptr<const TextLines> lines() const { return m_lines; }

private:
    std::shared_ptr<const TextLines> m_lines;
    std::vector<SeparatorMask> m_masks; // separators of line i, when it is clean
    std::vector<bool> m_clean;
};
