#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/load_check.h"

// Bytes from memory, handed out in chunks of a chosen size so that line ends can fall on a
// chunk boundary; optionally a read error once failAt bytes have been delivered.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string bytes, std::size_t chunk = 4096, std::ptrdiff_t failAt = -1)
        : m_bytes(std::move(bytes)), m_chunk(chunk), m_failAt(failAt)
    {
    }

    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        if (m_failAt >= 0 && m_pos >= static_cast<std::size_t>(m_failAt))
            return -1;
        std::size_t take = std::min({n, m_chunk, m_bytes.size() - m_pos});
        if (m_failAt >= 0)
            take = std::min(take, static_cast<std::size_t>(m_failAt) - m_pos);
        std::memcpy(buf, m_bytes.data() + m_pos, take);
        m_pos += take;
        return static_cast<std::ptrdiff_t>(take);
    }

private:
    std::string m_bytes;
    std::size_t m_chunk;
    std::ptrdiff_t m_failAt;
    std::size_t m_pos = 0;
};
