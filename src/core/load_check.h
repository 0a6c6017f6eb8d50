#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/messages.h"

// Where the bytes of a text file come from; the platform gives a real file, tests a buffer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to n bytes into buf; 0 at the end, a negative number on a read error.
    virtual std::ptrdiff_t read(char *buf, std::size_t n) = 0;
};

// Reads text lines by the old run time's rules: a CR ends a line and an LF right after it is
// skipped, a bare LF is text, Ctrl+Z ends the file, a NUL cuts the rest of its line.
// Lines longer than the cap are reported as too long, without holding all their bytes.
class TextLineReader {
public:
    explicit TextLineReader(ByteSource &src, std::size_t cap = 255);
    // True when no further line can be read (end of the bytes, a Ctrl+Z, or a read error).
    bool atEnd();
    // Reads the next line; tooLong is set when it had more than cap bytes before any NUL
    // (line then holds the first cap + 1 bytes, and the rest of it is skipped only when
    // reading goes on, so a binary file without line ends is not read to its end just to
    // be refused). Returns false on a read error.
    bool readLine(std::string &line, bool &tooLong);
    bool readFailed() const { return m_failed; }

private:
    int peek();
    int get();
    bool fill();
    void skipRestOfLine();

    ByteSource &m_src;
    std::size_t m_cap;
    std::vector<char> m_buf;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_skipRest = false; // the last line was too long and its rest is still unread
};

enum class ReadingMode { A, B };

enum class LoadOutcome { Success, CheckFailed, ReadError };

// Where one reader differs from the others: the merge window takes the other file's last
// item of a line at any length, so it skips that item's 128-byte test.
struct LoadOptions {
    bool testLastItemLength = true;
};

// Reads a whole file line by line with the line check, the item length test, the limits of
// 255 bytes a line and 10000 lines, and the header item-count question, appending accepted
// lines to target. On ReadError the caller keeps its old document.
LoadOutcome loadCheck(ByteSource &src, std::vector<std::string> &target, ReadingMode mode,
                      Messages &msgs, const LoadOptions &options = {});
