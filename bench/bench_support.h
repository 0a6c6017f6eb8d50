#pragma once

// What the benchmarks share: messages answered at once, a file held in memory, the line of
// the largest document and that of the largest one a quote conversion takes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

// A line as a real file holds it, the same for the same n: items of varied kanji (names,
// places, goods), half-width katakana, ASCII words and numbers of varied lengths, in exactly
// `bytes` bytes and `items` items; no item longer than 128 bytes, no comma or double quote
// inside one.
inline std::string realisticLine(int n, std::size_t bytes, int items)
{
    // Common kanji of business files, CP932 (two bytes each).
    static constexpr char kKanji[] =
        "\x93\x8c\x8b\x9e\x93\x73\x91\xe5\x8d\xe3\x95\x7b\x96\xbc\x8c\xc3\x89\xae\x8e\x73\x8e\x44"
        "\x96\x79\x95\x9f\x89\xaa\x89\xa1\x95\x6c\x90\x5f\x8c\xcb\x8b\xe6\x92\xac\x91\xba\x92\x9a"
        "\x96\xda\x94\xd4\x92\x6e\x8d\x86\x8a\x94\x8e\xae\x89\xef\x8e\xd0\x97\x4c\x8c\xc0\x8f\xa4"
        "\x93\x58\x89\x63\x8b\xc6\x95\x94\x89\xdb\x92\xb7\x8c\x57\x88\xf5\x8e\x52\x93\x63\x92\x86"
        "\x8d\xb2\x93\xa1\x97\xe9\x96\xd8\x8d\x82\x8b\xb4\x93\x6e\x95\xd3\x88\xc9\x8f\xac\x97\xd1"
        "\x89\xc1\x8b\x67\x8f\xbc\x88\xe4\x8f\xe3\x89\xba\x90\xb4\x90\x85\x90\x58\x92\x72\x96\x7b"
        "\x90\xce\x90\xec\x91\x4f\x8c\xe3\x8c\xb4\x8d\xe2\x96\xec\x8c\xfb\x8b\x7b\x8d\xe8\x93\xe0"
        "\x92\x4a\x98\x61\x8e\x71\x94\xfc\x91\xe3\x8c\x62\x91\xbe\x98\x59\x88\xea\x8e\x9f\x8c\x92"
        "\x93\xf1\x90\xbd\x96\xbe\x93\xfa\x8c\x8e\x94\x4e\x8e\x9e\x95\xaa\x89\xbf\x8a\x69\x90\x94"
        "\x97\xca\x8d\x87\x8c\x76\x90\xc5\x8d\x9e\x91\x97\x97\xbf\x8b\xe0\x8a\x7a\x8e\x78\x95\xa5"
        "\x97\x5c\x92\xe8\x8d\xcf\x96\xa2\x8a\xae\x97\xb9\x92\x8d\x95\xb6\x95\x69\x8c\x5e\x8d\xdd"
        "\x8c\xc9\x91\x71\x93\xfc\x8f\x6f\x89\xd7\x98\x41\x97\x8d\x90\xe6\x93\x64\x98\x62\x8f\x5a"
        "\x8f\x8a\x97\x58\x95\xd6\x94\xf5\x8d\x6c";
    static constexpr std::size_t kKanjiCount = (sizeof kKanji - 1) / 2;
    static constexpr char kWord[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint64_t seed = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(n + 1);
    auto next = [&seed](std::uint64_t below) {
        seed ^= seed >> 12;
        seed ^= seed << 25;
        seed ^= seed >> 27;
        return (seed * 0x2545F4914F6CDD1Dull >> 33) % below;
    };
    // Each item's length: at least one byte, the rest spread unevenly.
    const std::size_t content = bytes - static_cast<std::size_t>(items - 1);
    std::vector<std::size_t> lengths(static_cast<std::size_t>(items), 1);
    for (std::size_t left = content - lengths.size(); left > 0;) {
        std::size_t &len = lengths[next(lengths.size())];
        const std::size_t add = std::min<std::size_t>({left, 1 + next(6), 128 - len});
        len += add;
        left -= add;
    }
    std::string line;
    line.reserve(bytes);
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (k)
            line += ',';
        const std::uint64_t kind = next(4); // kanji, kana, a number, a word
        for (std::size_t left = lengths[k]; left > 0;) {
            if (kind == 0 && left >= 2) {
                line.append(kKanji + 2 * next(kKanjiCount), 2);
                left -= 2;
            } else if (kind == 1) {
                line += static_cast<char>(0xB1 + next(0xDD - 0xB1 + 1)); // ｱ to ﾝ
                --left;
            } else if (kind == 2) {
                line += static_cast<char>('0' + next(10));
                --left;
            } else {
                line += kWord[next(sizeof kWord - 1)];
                --left;
            }
        }
    }
    return line;
}

// One line of the largest document: 32 items in exactly 255 bytes.
inline std::string largestLine(int n)
{
    return realisticLine(n, 255, 32);
}
// One line of the largest document a quote conversion takes: 32 items in 191 bytes, exactly
// 255 once every item is quoted.
inline std::string quotableLine(int n)
{
    return realisticLine(n, 191, 32);
}

} // namespace bench
