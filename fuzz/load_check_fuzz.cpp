// The reader and the load check over a byte stream, in both reading modes. The first byte
// chooses the mode, the answer to the item-count question and the size of the reads; the
// rest is the file. The lines read must be what the reading rules give (a CR ends a line and
// an LF right after it is skipped, a bare LF is text, Ctrl+Z ends the file, a NUL cuts the
// rest of its line; in a file whose first 64 KB hold LFs and no CR an LF ends a line, and a
// CR met later in a line's first 256 bytes refuses it as too long), and what the load check
// accepts must pass the line check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_check.h"
#include "core/load_check.h"
#include "fuzz_check.h"

namespace {

// Hands out the bytes in reads of a fixed size, as a slow pipe or a network file would.
class ChunkSource : public ByteSource {
public:
    ChunkSource(std::string_view bytes, std::size_t chunk) : m_bytes(bytes), m_chunk(chunk) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t k = std::min({n, m_chunk, m_bytes.size() - m_pos});
        std::copy_n(m_bytes.data() + m_pos, k, buf);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::string_view m_bytes;
    std::size_t m_chunk;
    std::size_t m_pos = 0;
};

struct RuleLine {
    std::string text;   // before any NUL
    bool mixed = false; // a CR in a file of LF lines
};

std::vector<RuleLine> byTheLfRules(std::string_view bytes)
{
    std::vector<RuleLine> lines;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != 26) {
        RuleLine line;
        bool cut = false;
        for (; i < bytes.size() && bytes[i] != 26; ++i) {
            const char c = bytes[i];
            if (c == '\n') {
                ++i;
                break;
            }
            if (c == '\r' && !cut && line.text.size() <= kMaxLineBytes) {
                line.mixed = true;
                ++i;
                break;
            }
            if (c == '\0')
                cut = true;
            if (!cut)
                line.text += c;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The reading rules, written as plainly as they are said.
std::vector<RuleLine> byTheRules(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, 64 * 1024);
    if (head.find('\r') == std::string_view::npos && head.find('\n') != std::string_view::npos)
        return byTheLfRules(bytes);
    std::vector<RuleLine> lines;
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] != 26) {
        RuleLine line;
        bool cut = false;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != 26) {
            if (bytes[i] == '\0')
                cut = true;
            if (!cut)
                line.text += bytes[i];
            ++i;
        }
        if (i < bytes.size() && bytes[i] == '\r') {
            ++i;
            if (i < bytes.size() && bytes[i] == '\n')
                ++i;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const ReadingMode mode = (options & 1) ? ReadingMode::ReadToEnd : ReadingMode::StopAtFirstFault;
    const MsgAnswer answer = (options & 2) ? MsgAnswer::Yes : MsgAnswer::Abort;
    const std::size_t chunk = 1 + (options >> 2) * 7;

    // The reader alone, every line to the end.
    {
        ChunkSource src(bytes, chunk);
        TextLineReader reader(src, kMaxLineBytes);
        const std::vector<RuleLine> expected = byTheRules(bytes);
        std::size_t k = 0;
        std::string line;
        bool tooLong = false;
        while (!reader.atEnd()) {
            FUZZ_CHECK(reader.readLine(line, tooLong));
            FUZZ_CHECK(k < expected.size());
            const std::string &want = expected[k].text;
            FUZZ_CHECK(tooLong == (want.size() > kMaxLineBytes || expected[k].mixed));
            FUZZ_CHECK(line == want.substr(0, kMaxLineBytes + 1));
            ++k;
        }
        FUZZ_CHECK(k == expected.size());
        FUZZ_CHECK(!reader.readFailed());
    }

    // The load check.
    ChunkSource src(bytes, chunk);
    SilentMessages msgs(answer);
    TextLines lines;
    const LoadOutcome r = loadCheck(src, lines, mode, msgs);
    FUZZ_CHECK(r != LoadOutcome::ReadError);
    FUZZ_CHECK(lines.size() <= kMaxLines);
    const std::vector<RuleLine> expected = byTheRules(bytes);
    FUZZ_CHECK(lines.size() <= expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        FUZZ_CHECK(lines[k] == expected[k].text); // accepted lines go in unchanged
        FUZZ_CHECK(lines[k].size() <= kMaxLineBytes);
    }
    if (r == LoadOutcome::Success) {
        FUZZ_CHECK(msgs.shown == 0 || answer == MsgAnswer::Yes);
        FUZZ_CHECK(lines.size() == expected.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SilentMessages quiet;
            const LineScan scan = lineCheck(lines[k], static_cast<long>(k), quiet);
            FUZZ_CHECK(scan.ok);
            for (const std::string &item : splitItems(lines[k], scan))
                FUZZ_CHECK(!itemTooLong(item));
        }
    } else {
        FUZZ_CHECK(msgs.shown > 0); // a refusal is never silent
    }
    return 0;
}
