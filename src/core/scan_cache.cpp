/*
 * Keeps one entry per loaded line in two parallel arrays. The order is clear, then addClean or
 * addOther for each line, then finish. Until finish, the snapshot is empty and find returns null.
 */
#include "core/scan_cache.h"

LineScanCache::LineScanCache()
{
    clear();
}

void LineScanCache::clear()
{
    m_lines = std::make_shared<const TextLines>();
    m_masks.clear();
    m_clean.clear();
}

void LineScanCache::addClean(const SeparatorMask &separators)
{
    if (m_clean.empty()) {
        m_masks.reserve(kMaxLines);
        m_clean.reserve(kMaxLines);
    }
    m_masks.push_back(separators);
    m_clean.push_back(true);
}

void LineScanCache::addOther()
{
    // An empty mask holds the place, so index i means the same line in both arrays.
    m_masks.push_back(SeparatorMask{});
    m_clean.push_back(false);
}

void LineScanCache::finish(const TextLines &lines)
{
    m_lines = std::make_shared<const TextLines>(lines);
    m_masks.shrink_to_fit();
}

const SeparatorMask *LineScanCache::find(std::size_t i, std::string_view line) const
{
    if (i >= m_clean.size() || i >= m_lines->size() || !m_clean[i])
        return nullptr;
    if (!sameBytes(m_lines->line(i), line))
        return nullptr;
    return &m_masks[i];
}
