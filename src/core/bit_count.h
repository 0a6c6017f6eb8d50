#pragma once

#include <cstdint>

// Set bits of a mask, without the processor's population count instruction: the program is
// built for the base x86-64 set, which does not have it.

// Set bits of a 16-bit mask (a SIMD compare of sixteen bytes).
inline int bitCount(unsigned m)
{
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0F0Fu;
    return static_cast<int>((m + (m >> 8)) & 0x1Fu);
}

// Set bits of a 64-bit mask.
inline int bitCount64(std::uint64_t m)
{
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((m * 0x0101010101010101ull) >> 56);
}
