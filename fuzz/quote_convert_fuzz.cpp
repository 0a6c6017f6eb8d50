// Quote conversion over any document. The lines are the bytes between CRs, without NUL and
// Ctrl+Z and cut to 255 bytes, as a loaded document holds them. A conversion either refuses
// with a warning and gives nothing, or gives lines that keep every line's items: removing
// quotes takes off exactly the enclosing ones, adding puts them on each item. What adding
// gives the load check takes as it stands, and removing quotes from it gives what removing
// them from the original gives, refusal and warnings included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_check.h"
#include "core/load_check.h"
#include "core/quote_convert.h"
#include "fuzz_check.h"

namespace {

// Keeps the boxes' texts and answers the item-count question of the load check with はい.
class KeptMessages : public Messages {
public:
    MsgAnswer show(MsgKind, const std::string &text, MsgButtons buttons) override
    {
        texts.push_back(text);
        return buttons == MsgButtons::Abort ? MsgAnswer::Abort : MsgAnswer::Yes;
    }
    std::vector<std::string> texts;
};

class StringSource : public ByteSource {
public:
    explicit StringSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t k = std::min(n, m_bytes.size() - m_pos);
        m_bytes.copy(buf, k, m_pos);
        m_pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::string m_bytes;
    std::size_t m_pos = 0;
};

struct Outcome {
    bool ok = false;
    TextLines lines;
    std::vector<std::string> warnings;
};

Outcome convert(const TextLines &lines, QuoteMode mode)
{
    Outcome o;
    KeptMessages msgs;
    o.ok = convertQuotes(lines, mode, o.lines, msgs);
    o.warnings = msgs.texts;
    FUZZ_CHECK(o.ok == o.warnings.empty()); // a refusal is never silent, a success says nothing
    if (!o.ok)
        FUZZ_CHECK(o.lines.empty());
    else
        FUZZ_CHECK(o.lines.size() == lines.size());
    return o;
}

std::vector<std::string> itemsOf(std::string_view line)
{
    KeptMessages quiet;
    const LineScan scan = lineCheck(line, 0, quiet);
    FUZZ_CHECK(scan.ok);
    return splitItems(line, scan);
}

std::string withoutQuotes(const std::string &item)
{
    if (item.empty() || item.front() != '"')
        return item;
    return item.size() == 1 ? std::string() : item.substr(1, item.size() - 2);
}

void loadCheckTakes(const TextLines &lines)
{
    std::string file;
    for (std::string_view l : lines) {
        file += l;
        file += "\r\n";
    }
    StringSource src(file);
    KeptMessages msgs;
    TextLines read;
    FUZZ_CHECK(loadCheck(src, read, ReadingMode::StopAtFirstFault, msgs) == LoadOutcome::Success);
    FUZZ_CHECK(read == lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    TextLines doc;
    std::string line;
    for (const char c : bytes) {
        if (c == '\r') {
            doc.push_back(line);
            line.clear();
        } else if (c != '\0' && c != '\x1a' && line.size() < kMaxLineBytes) {
            line += c;
        }
    }
    doc.push_back(line);

    const Outcome removed = convert(doc, QuoteMode::Remove);
    if (removed.ok) {
        for (std::size_t l = 0; l < doc.size(); ++l) {
            const std::vector<std::string> before = itemsOf(doc[l]);
            const std::vector<std::string> after = itemsOf(removed.lines[l]);
            FUZZ_CHECK(after.size() == before.size());
            for (std::size_t k = 0; k < before.size(); ++k)
                FUZZ_CHECK(after[k] == withoutQuotes(before[k]));
        }
        loadCheckTakes(removed.lines);
    }

    const Outcome added = convert(doc, QuoteMode::Add);
    if (added.ok) {
        for (std::size_t l = 0; l < doc.size(); ++l) {
            const std::vector<std::string> before = itemsOf(doc[l]);
            const std::vector<std::string> after = itemsOf(added.lines[l]);
            FUZZ_CHECK(after.size() == before.size());
            for (std::size_t k = 0; k < before.size(); ++k)
                FUZZ_CHECK(after[k] == "\"" + withoutQuotes(before[k]) + "\"");
        }
        loadCheckTakes(added.lines);
        const Outcome again = convert(added.lines, QuoteMode::Remove);
        FUZZ_CHECK(again.ok == removed.ok);
        FUZZ_CHECK(again.lines == removed.lines);
        FUZZ_CHECK(again.warnings == removed.warnings);
    }
    return 0;
}
