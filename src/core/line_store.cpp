/*
 * Packs lines end to end into one string and finds them again through 32-bit offsets: line i runs
 * from offset i to offset i + 1. The scan cache puts separator positions beside such a store in
 * the same way, one entry per added line. Lines are added in load order, since their index is
 * their only key, and a lookup compares the bytes before it hands a scan out.
 */
#include "core/line_store.h"

#include <cstring>

std::shared_ptr<const LineStore> LineStore::of(const std::vector<std::string> &lines)
{
    auto store = std::make_shared<LineStore>();
    std::size_t bytes = 0;
    for (const std::string &l : lines)
        bytes += l.size();
    store->reserve(lines.size(), bytes);
    for (const std::string &l : lines)
        store->append(l);
    return store;
}

void LineStore::append(std::string_view line)
{
    m_bytes.append(line);
    // The end of this line is the start of the next. Lines "ab", "" and "c" give the offsets 0, 2,
    // 2, 3, so an empty line needs no special case. The total must fit in 32 bits.
    m_starts.push_back(static_cast<std::uint32_t>(m_bytes.size()));
}

void LineStore::reserve(std::size_t lines, std::size_t bytes)
{
    m_bytes.reserve(bytes);
    m_starts.reserve(lines + 1);
}

// May move the bytes, so views taken from line() before this call must not be used after it.
void LineStore::shrink()
{
    // A small document does not keep the room of the largest one.
    if (m_bytes.capacity() > 2 * m_bytes.size() + 65536)
        m_bytes.shrink_to_fit();
    m_starts.shrink_to_fit();
}

bool LineStore::holds(const std::vector<std::string> &lines) const
{
    if (lines.size() != size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (line(i) != lines[i])
            return false;
    return true;
}

LineScanCache::LineScanCache()
{
    clear();
}

void LineScanCache::clear()
{
    // A new store instead of emptying the old one: whoever still holds a pointer from lines()
    // keeps its lines unchanged.
    m_lines = std::make_shared<LineStore>();
    m_seps.clear();
    m_sepStart.assign(1, 0);
    m_clean.clear();
}

void LineScanCache::add(std::string_view line, const LineBounds &bounds, bool clean)
{
    if (m_clean.empty()) {
        // Room for the largest document at once: pages not written are never touched, and
        // the block does not move while it grows.
        m_lines->reserve(kMaxLines, kMaxLines * kMaxLineBytes);
        m_sepStart.reserve(kMaxLines + 1);
        m_clean.reserve(kMaxLines);
    }
    // Positions are kept in a byte each: a longer line is not kept as clean.
    if (line.size() > 256)
        clean = false;
    m_lines->append(line);
    if (clean) {
        const std::size_t at = m_seps.size();
        m_seps.resize(at + static_cast<std::size_t>(bounds.separators));
        for (int k = 0; k < bounds.separators; ++k)
            m_seps[at + k] = static_cast<std::uint8_t>(bounds.sep[k]);
    }
    // A line that is not clean gets an entry too, with an empty range, so that later lines keep
    // their index.
    m_sepStart.push_back(static_cast<std::uint32_t>(m_seps.size()));
    m_clean.push_back(clean);
}

void LineScanCache::finish()
{
    m_lines->shrink();
    m_seps.shrink_to_fit();
}

bool LineScanCache::find(std::size_t i, std::string_view line, LineBounds &out) const
{
    if (i >= m_clean.size() || !m_clean[i])
        return false;
    const std::string_view scanned = m_lines->line(i);
    // Sizes are compared first, so memcmp never reads past the shorter line.
    if (scanned.size() != line.size() || std::memcmp(scanned.data(), line.data(), line.size()) != 0)
        return false;
    out = LineBounds{};
    const std::uint32_t begin = m_sepStart[i];
    out.separators = static_cast<int>(m_sepStart[i + 1] - begin);
    for (int k = 0; k < out.separators; ++k)
        out.sep[k] = m_seps[begin + k];
    return true;
}
