// The item settings rebuild over any document and any moves and deletions. The first byte
// chooses the listed line and the answer to the question before items are cut, the second
// how many of the following bytes are moves (each moves an entry up or down, or deletes
// it); the rest is the document, lines ended by CRs. The entries of a line give the line
// back byte for byte; a save leaves the document as it was when it is refused, answered
// いいえ or made with the entries as listed, and otherwise gives every line its items in the
// entries' order (an item the line lacks empty), asking first exactly when some line holds
// more items than were listed; a rebuilt line the next load would refuse refuses the save.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document_state.h"
#include "core/item_order.h"
#include "core/line_check.h"
#include "core/line_rules.h"
#include "fuzz_check.h"

namespace {

class KeptMessages : public Messages {
public:
    explicit KeptMessages(MsgAnswer answer) : m_answer(answer) {}
    MsgAnswer show(MsgKind, const std::string &text, MsgButtons buttons) override
    {
        texts.push_back(text);
        return buttons == MsgButtons::Abort ? MsgAnswer::Abort : m_answer;
    }
    std::vector<std::string> texts;

private:
    MsgAnswer m_answer;
};

// The items of a line by the line check and its split, or nothing when it fails.
bool itemsOf(std::string_view line, std::vector<std::string> &items)
{
    KeptMessages quiet(MsgAnswer::Abort);
    const LineScan scan = lineCheck(line, 0, quiet);
    if (!scan.ok)
        return false;
    items = splitItems(line, scan);
    return true;
}

// The document of the input's bytes: lines ended by CRs, without NUL and Ctrl+Z, each cut
// to the most a line may hold.
std::vector<std::string> documentOf(std::string_view bytes)
{
    std::vector<std::string> doc(1);
    for (const char c : bytes) {
        if (c == '\r')
            doc.emplace_back();
        else if (c != '\0' && c != '\x1a' && doc.back().size() < kMaxLineBytes)
            doc.back() += c;
    }
    return doc;
}

// The entries must number the line's items in order, and joined again be the line.
void checkEntriesGiveTheLineBack(const std::vector<std::string> &entries, const std::string &line)
{
    std::string joined;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        FUZZ_CHECK(entryNumber(entries[k]) == static_cast<int>(k) + 1);
        FUZZ_CHECK(entries[k].compare(2, 3, " : ") == 0);
        joined += (k ? "," : "") + entries[k].substr(5);
    }
    FUZZ_CHECK(joined == line);
}

// Each move byte moves an entry up or down, or deletes it (never the last one).
void applyMoves(std::vector<std::string> &entries, const std::uint8_t *moves, std::size_t count)
{
    for (std::size_t m = 0; m < count; ++m) {
        const std::size_t s = (moves[m] >> 2) % entries.size();
        switch (moves[m] % 3) {
        case 0:
            if (s > 0)
                std::swap(entries[s], entries[s - 1]);
            break;
        case 1:
            if (s + 1 < entries.size())
                std::swap(entries[s], entries[s + 1]);
            break;
        default:
            if (entries.size() > 1)
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(s));
            break;
        }
    }
}

// True when the entries are all listed entries in their listed order.
bool asListed(const std::vector<std::string> &entries, int listed)
{
    if (static_cast<int>(entries.size()) != listed)
        return false;
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entryNumber(entries[k]) != static_cast<int>(k) + 1)
            return false;
    return true;
}

// What the save must give, said plainly: lines is empty and refused set when a line refuses
// it; losing counts the lines that hold more items than were listed.
struct Expected {
    std::vector<std::string> lines;
    bool refused = false;
    std::size_t losing = 0;
};

Expected expectedSave(const std::vector<std::string> &doc, const std::vector<std::string> &entries,
                      int listed)
{
    Expected e;
    for (const std::string &line : doc) {
        std::vector<std::string> items;
        if (!itemsOf(line, items)) {
            e.refused = true;
            break;
        }
        if (static_cast<int>(items.size()) > listed)
            ++e.losing;
        std::string next;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const std::size_t n = static_cast<std::size_t>(entryNumber(entries[k]));
            next += (k ? "," : "") + (n <= items.size() ? items[n - 1] : std::string());
        }
        // Longer than a line may be, or a line the next load refuses (an item over 128 bytes,
        // too many items): refused.
        if (next.size() > kMaxLineBytes || !judgeLine(next).ok()) {
            e.refused = true;
            break;
        }
        e.lines.push_back(next);
    }
    return e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t options = data[0];
    const std::size_t moveCount = data[1] % 16;
    if (size < 2 + moveCount)
        return 0;
    const std::vector<std::string> doc = documentOf(std::string_view(
        reinterpret_cast<const char *>(data + 2 + moveCount), size - 2 - moveCount));
    const std::size_t row = (options >> 1) % doc.size();
    const MsgAnswer answer = (options & 1) ? MsgAnswer::Yes : MsgAnswer::No;

    KeptMessages listing(MsgAnswer::Abort);
    std::vector<std::string> entries;
    if (!itemEntriesOf(doc[row], static_cast<long>(row), listing, entries)) {
        FUZZ_CHECK(entries.empty() && !listing.texts.empty());
        return 0;
    }
    FUZZ_CHECK(listing.texts.empty());
    checkEntriesGiveTheLineBack(entries, doc[row]);
    const int listed = static_cast<int>(entries.size());
    applyMoves(entries, data + 2, moveCount);
    const bool unchangedOrder = asListed(entries, listed);
    const Expected expected = expectedSave(doc, entries, listed);

    DocumentState st;
    st.documentLines = TextLines(doc);
    KeptMessages msgs(answer);
    DocumentEdit edit;
    edit.row = static_cast<int>(row);
    const bool saved = itemOrderSave(entries, listed, st.documentLines, st.lineEnds, edit, msgs);
    const bool changed = edit.lines.has_value();
    if (changed)
        st.documentLines = *edit.lines;
    const std::vector<std::string> after = st.documentLines.toStrings();
    FUZZ_CHECK(edit.row == static_cast<int>(row));

    if (unchangedOrder) {
        FUZZ_CHECK(saved && msgs.texts.empty());
    } else if (expected.refused) {
        FUZZ_CHECK(!saved && !msgs.texts.empty());
    } else if (expected.losing > 0) {
        FUZZ_CHECK(msgs.texts == std::vector<std::string>{itemLossQuestion(expected.losing)});
        FUZZ_CHECK(saved == (answer == MsgAnswer::Yes));
    } else {
        FUZZ_CHECK(saved && msgs.texts.empty());
    }
    if (saved && !unchangedOrder) {
        FUZZ_CHECK(after == expected.lines);
        FUZZ_CHECK(changed);
    } else {
        FUZZ_CHECK(after == doc); // nothing saved: every line as it was
        FUZZ_CHECK(!changed);
    }
    return 0;
}
