#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/byte_source.h"

// The program reads and writes Shift-JIS. A file in another encoding would show as broken
// text, and editing it would mix two encodings in one file, so such a file is named to the
// user before it is shown. Nothing is ever converted.
enum class OtherEncoding { None, Utf8, Utf16 };

// What the first bytes of a file say: a UTF-8 or UTF-16 byte-order mark; many NUL bytes
// (UTF-16 text without a mark, where every ASCII character has a NUL beside it); or valid
// UTF-8 holding multi-byte sequences, which Shift-JIS text almost never is. whole is true
// when head is the whole file, false when a sequence may be cut at its end.
OtherEncoding guessOtherEncoding(std::string_view head, bool whole);

// The question before a file of another encoding is shown; はい opens it as it is.
std::string otherEncodingQuestion(OtherEncoding encoding);

// A source whose first bytes are read ahead, so that they can be looked at before the load
// reads them again from here.
class PeekedSource : public ByteSource {
public:
    PeekedSource(ByteSource &src, std::size_t n);
    std::string_view head() const { return m_head; }
    // True when the head holds every byte of the file.
    bool whole() const { return m_end; }
    // True when reading the head failed; the load then meets the same failure.
    bool failed() const { return m_failed; }
    std::ptrdiff_t read(char *buf, std::size_t n) override;

private:
    ByteSource &m_src;
    std::string m_head;
    std::size_t m_given = 0;
    bool m_end = false;
    bool m_failed = false;
};
