#pragma once

// Byte helpers shared by the core and the window tests (no Qt here: the core tests use them).

#include <string>
#include <vector>

// The bytes as upper-case hex digits, two a byte, so that a failed comparison shows them.
inline std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The bytes of a file of these lines, each ended with CR LF.
inline std::string fileOf(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

// A line of n items, each item, separated by commas.
inline std::string joined(int n, const std::string &item)
{
    std::string line;
    for (int k = 0; k < n; ++k)
        line += (k ? "," : "") + item;
    return line;
}
