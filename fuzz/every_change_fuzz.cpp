// Every change the program can make to a document, at the core level, over any document:
// the record window's write of a line (its fields put together as the window puts them),
// the line order window's moves, cuts, pastes, additions and deletions and its save, the item
// settings window's reorder and its two new first items, the merge of another file, the two
// quote conversions, the new file's header, the sort and the replacement. After each change the
// document is written as a save writes it and read back by the load check: a change that was taken
// must leave a file that the load check accepts, line for line; a change that was refused must
// leave every line as it was.
//
// The first byte chooses the answer to the questions (bit 1: いいえ), the second how many change
// bytes follow. Each change byte names a change; its parameters are taken from the bytes after
// the change bytes, which are the document's file too: the document is what the load check
// makes of them (lines ended by CR, or by LF in a file without CR), up to two bytes 0xFF if
// they hold them; the other file of a merge is what follows those two bytes (or, without
// them, the document's file), from a point a change chooses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_state.h"
#include "core/item_order.h"
#include "core/line_check.h"
#include "core/line_order.h"
#include "core/line_rules.h"
#include "core/line_sort.h"
#include "core/list_edit.h"
#include "core/load_check.h"
#include "core/merge_lines.h"
#include "core/new_file.h"
#include "core/quote_convert.h"
#include "core/record_fields.h"
#include "core/replace_text.h"
#include "fuzz_check.h"

namespace {

// Bytes from memory for the load check.
class BytesSource : public ByteSource {
public:
    explicit BytesSource(std::string_view bytes) : m_bytes(bytes) {}
    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        const std::size_t take = std::min(n, m_bytes.size() - m_at);
        std::copy_n(m_bytes.data() + m_at, take, buf);
        m_at += take;
        return static_cast<std::ptrdiff_t>(take);
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// Questions get the chosen answer, refusals their one button; counts the refusals.
class Answers : public Messages {
public:
    explicit Answers(MsgAnswer answer) : m_answer(answer) {}
    MsgAnswer show(MsgKind, const std::string &, MsgButtons buttons) override
    {
        if (buttons == MsgButtons::Abort || buttons == MsgButtons::Ok
            || buttons == MsgButtons::Yes) {
            ++refusals;
            return buttons == MsgButtons::Abort ? MsgAnswer::Abort
                   : buttons == MsgButtons::Ok  ? MsgAnswer::Ok
                                                : MsgAnswer::Yes;
        }
        return m_answer;
    }
    int refusals = 0;

private:
    MsgAnswer m_answer;
};

// The parameters of the changes, read from the input in turn (zero once it is used up).
class Params {
public:
    Params(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t next() { return m_size == 0 ? 0 : m_data[m_at++ % m_size]; }
    std::string text(std::size_t n)
    {
        std::string t;
        for (std::size_t k = 0; k < n; ++k)
            t += static_cast<char>(next());
        return t;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

std::string fileOf(const TextLines &lines, LineEnd ends)
{
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        bytes += ends == LineEnd::Lf ? "\n" : "\r\n";
    }
    return bytes;
}

// The document as the next load reads it back: every line it holds, unchanged.
void checkNextLoadAccepts(const DocumentState &st)
{
    const std::string bytes = fileOf(st.documentLines, st.lineEnds);
    BytesSource src(bytes);
    TextLines back;
    Answers yes(MsgAnswer::Yes);
    FUZZ_CHECK(loadCheck(src, back, ReadingMode::ReadToEnd, yes) == LoadOutcome::Success);
    FUZZ_CHECK(yes.refusals == 0);
    FUZZ_CHECK(back == st.documentLines);
}

// The record window's write: the line's fields with one of them retyped, a field with an odd
// number of quotes refused, a bare comma enclosed in quotes, then the rules of the line they
// make (lineHoldsFields: 255 bytes, reading back as the fields, the load check's rules).
bool writeRecord(DocumentState &st, Params &p, Messages &msgs)
{
    if (st.documentLines.empty())
        return false;
    const std::size_t row = p.next() % st.documentLines.size();
    const std::string line(st.documentLines[row]);
    Answers quiet(MsgAnswer::Abort);
    const LineScan scan = lineCheck(line, static_cast<long>(row), quiet);
    if (!scan.ok)
        return false;
    std::vector<std::string> fields = splitItems(line, scan);
    fields[p.next() % fields.size()] = p.text(p.next() % 160);
    if (fieldWithStrayQuote(fields) != 0)
        return false;
    for (std::string &f : fields) {
        if (holdsBareComma(f))
            f = enclosedInQuotes(f);
    }
    const std::string joined = joinFields(fields);
    if (!lineHoldsFields(joined, fields, static_cast<int>(row), msgs, st.lineEnds))
        return false;
    st.documentLines[row] = joined;
    return true;
}

// A window's result taken into st as the main window takes it.
bool take(DocumentState &st, bool saved, const DocumentEdit &edit)
{
    if (edit.lines)
        st.documentLines = *edit.lines;
    return saved;
}

// The line order window: a few operations on blocks of its copy's lines, then its save.
bool reorderLines(DocumentState &st, Params &p, Messages &msgs)
{
    std::vector<std::string> work = st.documentLines.toStrings();
    if (work.empty())
        return false;
    std::vector<std::string> buffer;
    int s = 0;
    const int steps = p.next() % 8;
    for (int k = 0; k < steps; ++k) {
        const int n = static_cast<int>(work.size());
        const int first = p.next() % n;
        LineBlock b{first, first + p.next() % (n - first)};
        s = b.first;
        const Side side = (p.next() & 1) ? Side::After : Side::Before;
        switch (p.next() % 7) {
        case 0:
            blockCut(work, b, buffer, noListEdits());
            break;
        case 1:
            blockCopy(work, b, buffer);
            break;
        case 2:
            blockPaste(work, b, side, buffer, msgs, noListEdits());
            break;
        case 3:
            lineAdd(work, s, side, msgs, noListEdits());
            break;
        case 4:
            blockUp(work, b, noListEdits());
            break;
        case 5:
            blockDown(work, b, noListEdits());
            break;
        default:
            blockDelete(work, b, noListEdits());
            break;
        }
        if (blockSelected(work, b))
            s = b.first;
        if (s >= static_cast<int>(work.size()))
            s = static_cast<int>(work.size()) - 1;
    }
    DocumentEdit edit;
    return take(st, lineOrderSave(work, s, st.lineEnds, edit, msgs), edit);
}

// The item settings window: the entries of one line, moved and deleted, then its save.
bool reorderItems(DocumentState &st, Params &p, Messages &msgs)
{
    if (st.documentLines.empty())
        return false;
    const std::size_t row = p.next() % st.documentLines.size();
    std::vector<std::string> entries;
    Answers quiet(MsgAnswer::Abort);
    if (!itemEntriesOf(st.documentLines[row], static_cast<long>(row), quiet, entries))
        return false;
    const int listed = static_cast<int>(entries.size());
    int s = 0;
    const int steps = p.next() % 8;
    for (int k = 0; k < steps; ++k) {
        s = static_cast<int>(p.next() % entries.size());
        switch (p.next() % 3) {
        case 0:
            entryUp(entries, s, noListEdits());
            break;
        case 1:
            entryDown(entries, s, noListEdits());
            break;
        default:
            entryDelete(entries, s, noListEdits());
            break;
        }
    }
    DocumentEdit edit;
    return take(st, itemOrderSave(entries, listed, st.documentLines, st.lineEnds, edit, msgs),
                edit);
}

bool newFirstItem(DocumentState &st, Params &p, Messages &msgs)
{
    if (st.documentLines.empty())
        return false;
    Answers quiet(MsgAnswer::Abort);
    const LineScan scan = lineCheck(st.documentLines[0], 0, quiet);
    const int entries = scan.ok ? static_cast<int>(scan.widths.size()) + 1 : 1;
    DocumentEdit edit;
    return take(st,
                firstItemSave(entries, (p.next() & 1) ? FirstItem::QuotedOne : FirstItem::Empty,
                              st.documentLines, st.lineEnds, edit, msgs),
                edit);
}

// The merge window: another file read with the merge's own options (its last items may be
// of any length), the refusal of a line the next load would refuse, the item-count question,
// then the insertion.
bool mergeOther(DocumentState &st, Params &p, Messages &msgs, std::string_view input)
{
    const std::size_t from = input.empty() ? 0 : (p.next() * 7u) % input.size();
    BytesSource src(input.substr(from));
    TextLines other;
    Answers quiet(MsgAnswer::Yes);
    LoadOptions merge;
    merge.testLastItemLength = false;
    if (loadCheck(src, other, ReadingMode::ReadToEnd, quiet, merge) != LoadOutcome::Success)
        return false;
    if (refusedMergeLine(other, st.lineEnds, msgs) >= 0)
        return false;
    if (!confirmItemCounts(st.documentLines, other, msgs))
        return false;
    std::int16_t current = static_cast<std::int16_t>(
        st.documentLines.empty() ? -1 : static_cast<int>(p.next() % st.documentLines.size()));
    if (!mergeLines(st.documentLines, other, current,
                    (p.next() & 1) ? MergeSide::AfterCurrent : MergeSide::BeforeCurrent, msgs))
        return false;
    return true;
}

bool convert(DocumentState &st, Params &p, Messages &msgs)
{
    TextLines out;
    if (!convertQuotes(st.documentLines, (p.next() & 1) ? QuoteMode::Remove : QuoteMode::Add, out,
                       msgs))
        return false;
    st.documentLines = std::move(out);
    return true;
}

// The new-file window: up to 64 names, the 255-byte test, then the load check's rules; the
// file is written with CR LF and becomes the document.
bool newFile(DocumentState &st, Params &p, Messages &msgs)
{
    std::vector<std::string> names(DocumentState::kRecordSlots);
    const std::size_t filled = p.next() % names.size();
    for (std::size_t k = 0; k < filled; ++k)
        names[k] = p.text(p.next() % 8 == 0 ? p.next() : p.next() % 6);
    if (names.front().empty())
        return false;
    const std::string line = joinHeaderNames(names);
    if (line.size() > kMaxLineBytes || !lineAccepted(line, 0, msgs, LineEnd::CrLf))
        return false;
    st.documentLines = TextLines{line};
    st.lineEnds = LineEnd::CrLf;
    return true;
}

// The sort: lines move whole, by up to three keys.
bool sortDocument(DocumentState &st, Params &p)
{
    SortRequest request;
    request.header = p.next() & 1;
    const int keys = 1 + p.next() % 3;
    for (int k = 0; k < keys; ++k) {
        const std::uint8_t b = p.next();
        request.keys.push_back(
            {1 + b % 33, (b & 0x40) != 0, (b & 0x80) ? SortCompare::Number : SortCompare::Text});
    }
    st.documentLines = sortLines(st.documentLines, request);
    return true;
}

// The replacement of a text by another in every line from one on.
bool replaceText(DocumentState &st, Params &p)
{
    const std::string find = p.text(1 + p.next() % 3);
    const std::string with = p.text(p.next() % 8 == 0 ? p.next() : p.next() % 4);
    ReplaceRequest request;
    request.find = find;
    request.with = with;
    request.from = st.documentLines.empty() ? 0
                                            : static_cast<int>(p.next() % st.documentLines.size());
    request.lineEnd = st.lineEnds;
    ReplaceResult r = replaceInLines(st.documentLines, request);
    if (r.outcome != ReplaceResult::Outcome::Replaced)
        return false;
    st.documentLines = std::move(r.replaced);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t options = data[0];
    const std::size_t changes = data[1] % 16;
    if (size < 2 + changes)
        return 0;
    const std::uint8_t *rest = data + 2 + changes;
    const std::size_t restSize = size - 2 - changes;
    const std::string_view input(reinterpret_cast<const char *>(rest), restSize);
    const std::size_t cut = input.find("\xff\xff");
    const std::string_view docFile = input.substr(0, cut);
    const std::string_view otherFile = cut == std::string_view::npos ? docFile
                                                                     : input.substr(cut + 2);

    // The document is a file the load check took.
    DocumentState st;
    {
        BytesSource src(docFile);
        Answers yes(MsgAnswer::Yes);
        LoadRecord record;
        if (loadCheck(src, st.documentLines, ReadingMode::ReadToEnd, yes, record)
            != LoadOutcome::Success)
            return 0;
        st.lineEnds = record.lineEnd;
    }
    const MsgAnswer answer = (options & 2) ? MsgAnswer::No : MsgAnswer::Yes;
    Params p(rest, restSize);

    for (std::size_t c = 0; c < changes; ++c) {
        const TextLines before = st.documentLines;
        const LineEnd endsBefore = st.lineEnds;
        Answers msgs(answer);
        bool taken = false;
        switch (data[2 + c] % 10) {
        case 0:
            taken = writeRecord(st, p, msgs);
            break;
        case 1:
            taken = reorderLines(st, p, msgs);
            break;
        case 2:
            taken = reorderItems(st, p, msgs);
            break;
        case 3:
            taken = newFirstItem(st, p, msgs);
            break;
        case 4:
            taken = mergeOther(st, p, msgs, otherFile);
            break;
        case 5:
            taken = convert(st, p, msgs);
            break;
        case 6:
            taken = newFile(st, p, msgs);
            break;
        case 7:
            taken = sortDocument(st, p);
            break;
        case 8:
            taken = replaceText(st, p);
            break;
        default:
            // The document read back as the next load reads it.
            break;
        }
        if (!taken) {
            FUZZ_CHECK(st.documentLines == before);
            FUZZ_CHECK(st.lineEnds == endsBefore);
        }
        checkNextLoadAccepts(st);
    }
    return 0;
}
