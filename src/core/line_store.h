#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_check.h"

// The bytes of many lines in one block: what the list and the grid show is such a snapshot
// of the document, taken when they were filled, so that a later change of the document's
// lines cannot change what they show behind their backs. One allocation for all lines.
class LineStore {
public:
    LineStore() = default;
    static std::shared_ptr<const LineStore> of(const std::vector<std::string> &lines);

    std::size_t size() const { return m_starts.size() - 1; }
    std::string_view line(std::size_t i) const
    {
        return std::string_view(m_bytes).substr(m_starts[i], m_starts[i + 1] - m_starts[i]);
    }
    void append(std::string_view line);
    void reserve(std::size_t lines, std::size_t bytes);
    void shrink();
    // True when lines holds exactly these lines, in this order.
    bool holds(const std::vector<std::string> &lines) const;

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_starts{0};
};

// The scans of the lines of a load, kept for the first grid fill after it. Every entry
// keeps a copy of the bytes it was scanned from and is used only while the document's line
// at its index still holds those bytes, so a window that replaces or edits FileLines in
// any way can never make the fill use a scan of other bytes.
class LineScanCache {
public:
    LineScanCache();

    void clear();
    // The next line of the load and its scan; clean when the line passed every test of the
    // load (line check and the length of every item), the only lines whose scan is reused.
    void add(std::string_view line, const LineBounds &bounds, bool clean);
    // The load has ended: room kept for more lines is given back.
    void finish();

    std::size_t size() const { return m_clean.size(); }
    // The scan of line i when line still holds the bytes that were scanned and they were
    // clean; false otherwise.
    bool find(std::size_t i, std::string_view line, LineBounds &out) const;
    // The scanned lines themselves.
    std::shared_ptr<const LineStore> lines() const { return m_lines; }

private:
    std::shared_ptr<LineStore> m_lines;
    std::vector<std::uint8_t> m_seps;      // separator positions of clean lines (they are < 256)
    std::vector<std::uint32_t> m_sepStart; // where line i's separators begin in m_seps
    std::vector<bool> m_clean;
};
