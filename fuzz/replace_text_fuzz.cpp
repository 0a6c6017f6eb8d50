// The replacement over any document and any pair of texts. The first byte chooses the line
// the replacement starts at, the next two the lengths of the text to find and of the text
// that replaces it (up to 8 bytes each), which follow; the rest is the document, lines ended
// by CRs, of which only the lines the load check accepts are kept. A refused replacement
// names a line whose replaced form breaks a rule, after every earlier line passed, and gives
// no document; an accepted one changes exactly the lines find hits, from the first line on,
// and its document, written and read back, passes the load check line for line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/find.h"
#include "core/line_check.h"
#include "core/line_rules.h"
#include "core/load_check.h"
#include "core/replace_text.h"
#include "fuzz_check.h"

namespace {

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, m_bytes.size() - m_pos);
        std::copy_n(m_bytes.data() + m_pos, k, buf);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// The lines of the input the load check would accept, as a document holds them.
std::vector<std::string> documentOf(std::string_view bytes)
{
    std::vector<std::string> lines(1);
    for (const char c : bytes) {
        if (c == '\r')
            lines.emplace_back();
        else if (lines.back().size() <= kMaxLineBytes)
            lines.back() += c;
    }
    std::vector<std::string> doc;
    for (std::string &l : lines)
        if (judgeLine(l).ok())
            doc.push_back(std::move(l));
    return doc;
}

// The rules a replaced line must keep, said once more plainly.
bool keepsTheRules(std::string_view before, std::string_view after)
{
    if (!judgeLine(after).ok())
        return false;
    if (scanLine(before).items() != scanLine(after).items())
        return false;
    const auto quotes = [](std::string_view s) { return std::count(s.begin(), s.end(), '"'); };
    return quotes(after) % 2 == 0 || quotes(before) % 2 != 0;
}

bool hits(std::string_view line, std::string_view find)
{
    return findLine(TextLines{line}, 0, find) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int from = data[0] % 8;
    const std::size_t findSize = data[1] % 9;
    const std::size_t withSize = data[2] % 9;
    if (size < 3 + findSize + withSize)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    const std::string find(bytes + 3, findSize);
    const std::string with(bytes + 3 + findSize, withSize);
    const std::vector<std::string> doc = documentOf(
        std::string_view(bytes + 3 + findSize + withSize, size - 3 - findSize - withSize));
    const TextLines lines(doc);

    const ReplaceResult r = replaceInLines(lines, {find, with, from, LineEnd::CrLf});
    FUZZ_CHECK(lines == doc); // the document handed in is never touched

    const int count = static_cast<int>(doc.size());
    // The lines the replacement reaches, each as it would read after it.
    std::vector<std::string> expected = doc;
    int firstBroken = -1;
    int places = 0, changedLines = 0;
    for (int i = std::max(0, from); i < count && !find.empty(); ++i) {
        const std::string &line = doc[static_cast<std::size_t>(i)];
        int n = 0;
        const std::string after = replaceInLine(line, find, with, n);
        FUZZ_CHECK((n > 0) == hits(line, find));
        if (n == 0) {
            FUZZ_CHECK(after == line);
            continue;
        }
        if (!keepsTheRules(line, after)) {
            firstBroken = i;
            break;
        }
        expected[static_cast<std::size_t>(i)] = after;
        places += n;
        ++changedLines;
    }

    switch (r.outcome) {
    case ReplaceResult::Outcome::NotFound:
        FUZZ_CHECK(find.empty() || findLine(lines, from, find) < 0);
        FUZZ_CHECK(r.replaced.empty() && r.places == 0);
        break;
    case ReplaceResult::Outcome::Refused:
        FUZZ_CHECK(r.refusal.line == firstBroken);
        FUZZ_CHECK(r.replaced.empty());
        FUZZ_CHECK(!refusalText(r.refusal).empty());
        break;
    case ReplaceResult::Outcome::Replaced: {
        FUZZ_CHECK(firstBroken < 0);
        FUZZ_CHECK(r.replaced == expected);
        FUZZ_CHECK(r.places == places && r.lines == changedLines && places > 0);
        // Written as a save writes it and read back by the load check: every line accepted,
        // as it was written.
        std::string file;
        for (std::string_view l : r.replaced) {
            file += l;
            file += "\r\n";
        }
        MemorySource src(file);
        SilentMessages answerYes(MsgAnswer::Yes);
        TextLines read;
        FUZZ_CHECK(loadCheck(src, read, ReadingMode::StopAtFirstFault, answerYes)
                   == LoadOutcome::Success);
        FUZZ_CHECK(read == r.replaced);
        break;
    }
    }
    return 0;
}
