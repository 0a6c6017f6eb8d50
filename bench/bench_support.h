#pragma once

// What the benchmarks share: messages answered at once, a file held in memory, the line of
// the largest document and that of the largest one a quote conversion takes.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "platform/services.h"

namespace bench {

class SilentMessages : public Messages {
public:
    MsgAnswer show(MsgKind, const std::string &, MsgButtons) override { return MsgAnswer::Yes; }
};

// The bytes of a file, read from memory; bytes must outlive it.
class MemoryFile : public ReadableFile {
public:
    explicit MemoryFile(const std::string &bytes) : m_bytes(bytes) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, m_bytes.size() - m_pos);
        std::memcpy(buf, m_bytes.data() + m_pos, k);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }
    std::string errorText() const override { return {}; }

private:
    const std::string &m_bytes;
    std::size_t m_pos = 0;
};

// One line: 32 items, Japanese double-byte text mixed with ASCII, exactly 255 bytes.
inline std::string largestLine(int n)
{
    std::string line;
    for (int k = 0; k < 32; ++k) {
        if (k)
            line += ',';
        line += (k % 2) ? "\x93\xfa\x96\x7b" : "ab"; // 日本
        line += static_cast<char>('0' + (n + k) % 10);
    }
    while (line.size() < 255)
        line += 'x';
    return line;
}

// One line of the largest document a quote conversion takes: 32 items of a kanji pair and a
// digit, 191 bytes, exactly 255 once every item is quoted.
inline std::string quotableLine(int n)
{
    std::string line;
    for (int k = 0; k < 32; ++k) {
        if (k)
            line += ',';
        line += "\x93\xfa\x96\x7b"; // 日本
        line += static_cast<char>('0' + (n + k) % 10);
    }
    return line;
}

} // namespace bench
