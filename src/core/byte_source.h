#pragma once

#include <cstddef>

// Where the bytes of a text file come from; the platform gives a real file, tests a buffer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes into buf; 0 at the end, a negative number on a read error.
    virtual std::ptrdiff_t read(char *buf, std::size_t n) = 0;
};
