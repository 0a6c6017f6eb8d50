#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <QHash>
#include <QtGlobal>

// The rows a list delegate keeps laid out carry the count of their last use in `used`. When
// the cache is full, the half drawn longest ago goes: the rows in sight were drawn last and
// stay.
template <class Key, class Row>
void forgetLeastRecentHalf(QHash<Key, Row> &rows)
{
    std::vector<quint64> used;
    used.reserve(static_cast<std::size_t>(rows.size()));
    for (const Row &r : std::as_const(rows))
        used.push_back(r.used);
    if (used.empty())
        return;
    auto middle = used.begin() + static_cast<std::ptrdiff_t>(used.size() / 2);
    std::nth_element(used.begin(), middle, used.end());
    const quint64 keepFrom = *middle;
    rows.removeIf(
        [keepFrom](const typename QHash<Key, Row>::iterator &i) { return i->used < keepFrom; });
}
