#include "core/load_check.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/line_check.h"
#include "core/line_end_scan.h"

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr int kCtrlZ = 26;

void warn(Messages &msgs, const char *text)
{
    msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
}

std::string countQuestion(long lineNo, std::size_t header, std::size_t items)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += " 行目の項目の個数が違います。";
    text += kLfCr;
    text += "   ";
    text += "（ただし先頭行は 0 行です。）";
    text += kLfCr;
    text += "   ";
    text += "先頭行は ";
    text += std::to_string(header);
    text += " 項目です。";
    text += "指定行は ";
    text += std::to_string(items);
    text += " 項目です。";
    text += kLfCr;
    text += "   ";
    text += "ファイルを開きますか。";
    return text;
}

// The first line end (CR, or LF in a file of LF lines) or Ctrl+Z in [p, end), or end: where
// the dropped rest of a line stops.
const char *findStop(const char *p, const char *end, char lineEnd)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(lineEnd);
    const __m128i eof = _mm_set1_epi8(kCtrlZ);
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, eof));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p)
        if (*p == lineEnd || *p == kCtrlZ)
            return p;
    return end;
}

} // namespace

TextLineReader::TextLineReader(ByteSource &src, std::size_t cap)
    : m_src(src), m_cap(std::min(cap, kMaxLineBytes)), m_lineEnd(lineEndScan())
{
}

bool TextLineReader::fill(std::size_t most)
{
    if (m_eof || m_failed)
        return false;
    const std::size_t room = std::min(most, m_block->capacity - m_len);
    const std::ptrdiff_t n = m_src.read(m_buf + m_len, room);
    if (n <= 0) {
        if (n < 0)
            m_failed = true;
        else
            m_eof = true;
        // Scans may look a little past the last line: let them see zeros there.
        std::memset(m_buf + m_len, 0, TextLines::kBlockPadding);
        return false;
    }
    m_len += std::min(static_cast<std::size_t>(n), room);
    return true;
}

void TextLineReader::readMore(std::size_t n)
{
    const bool first = !m_block;
    while (m_len - m_pos < n && !m_eof && !m_failed) {
        if (!m_block || m_block->capacity - m_len < kReadChunk) {
            // The lines read so far stay where they are; what is still needed moves to the
            // start of a new block.
            std::shared_ptr<TextLines::Block> next = TextLines::newBlock(TextLines::kFileBlock);
            next->used = next->capacity; // written by this reader only
            const std::size_t from = m_block ? m_hold : 0;
            const std::size_t keep = m_len - from;
            if (keep > 0)
                std::memcpy(next->bytes.get(), m_buf + from, keep);
            m_pos -= from;
            m_hold -= from;
            m_len = keep;
            m_block = std::move(next);
            m_buf = m_block->bytes.get();
        }
        fill(kReadChunk);
    }
    if (first)
        decideLineEnds();
}

void TextLineReader::decideLineEnds()
{
    // The first read's worth of bytes tells: a file that holds a CR there keeps the CR
    // rules, and finds it in its first line; one that holds LFs and no CR was made with LF
    // line ends. A file without any line end reads the same either way and keeps CR LF.
    while (m_len < kReadChunk && fill(kReadChunk - m_len)) {}
    if (std::memchr(m_buf, kCr, m_len) || !std::memchr(m_buf, kLf, m_len))
        return;
    m_lineEndStyle = LineEnd::Lf;
    m_lineEndByte = kLf;
    m_lineEnd = lineEndScan(CompareWidth::Widest, LineEnd::Lf);
}

void TextLineReader::skipTo(std::size_t keptEnd)
{
    // No line holds the bytes from keptEnd on: once all bytes at hand are passed, the next
    // ones are read over them, so a long run of dropped bytes takes no more room.
    for (;;) {
        if (m_pos >= m_len) {
            m_pos = m_len = keptEnd;
            need(1);
            keptEnd = m_pos;
            if (m_pos >= m_len)
                return;
        }
        const char *p = m_buf + m_pos;
        const char *end = m_buf + m_len;
        const char *stop = findStop(p, end, m_lineEndByte);
        m_pos = static_cast<std::size_t>(stop - m_buf);
        if (stop == end)
            continue;
        if (*stop == kCtrlZ)
            return; // stays unread: it ends the file
        ++m_pos;
        if (m_lineEndByte == kLf)
            return;
        if (m_pos >= m_len) {
            m_pos = m_len = keptEnd;
            need(1);
        }
        if (m_pos < m_len && m_buf[m_pos] == kLf)
            ++m_pos;
        return;
    }
}

void TextLineReader::skipRestOfLine()
{
    if (!m_skipRest)
        return;
    m_skipRest = false;
    m_hold = m_pos;
    skipTo(m_pos);
}

bool TextLineReader::atEnd()
{
    skipRestOfLine();
    m_hold = m_pos;
    need(1);
    return m_pos >= m_len || m_buf[m_pos] == kCtrlZ;
}

bool TextLineReader::bytesBehindEnd()
{
    if (!m_block || m_pos >= m_len || m_buf[m_pos] != kCtrlZ)
        return false;
    if (m_pos + 1 < m_len)
        return true;
    if (m_failed)
        return true;
    if (m_eof)
        return false;
    // What cannot be read behind the mark may hold bytes too: count it as dropped.
    char probe[1];
    return m_src.read(probe, sizeof probe) != 0;
}

bool TextLineReader::readLine(std::string &line, bool &tooLong)
{
    std::string_view view;
    const bool ok = readLine(view, tooLong);
    line.assign(view.data(), view.size());
    return ok;
}

bool TextLineReader::readLine(std::string_view &line, bool &tooLong, QuickScan *quick)
{
    skipRestOfLine();
    tooLong = false;
    m_hold = m_pos;
    // The whole line and its line end, when the file has them.
    need(m_cap + 2);
    const char *p = m_buf + m_pos;
    const std::size_t avail = m_len - m_pos;
    const std::size_t look = std::min(avail, m_cap + 1);
    const char *stop = p + m_lineEnd(p, look, quick);
    const std::size_t n = static_cast<std::size_t>(stop - p);
    if (n > m_cap) {
        // One byte over the cap is enough to refuse the line.
        line = std::string_view(p, m_cap + 1);
        m_pos += m_cap + 1;
        tooLong = true;
        m_skipRest = true;
        return true;
    }
    line = std::string_view(p, n);
    m_lastLineEnded = n != avail;
    if (n == avail) {
        // The bytes ended inside the line.
        m_pos += n;
        return !m_failed;
    }
    m_pos += n;
    // Ctrl+Z ends the file and stays unread, so atEnd() sees it too.
    if (*stop == kCtrlZ)
        return true;
    ++m_pos;
    if (*stop == m_lineEndByte) {
        if (m_lineEndByte == kCr && m_pos < m_len && m_buf[m_pos] == kLf)
            ++m_pos;
        return true;
    }
    if (*stop == kCr) {
        // A CR behind the first read of a file of LF lines: the CR rules read the whole
        // first read as one line, so the file is refused as such a line is.
        tooLong = true;
        return true;
    }
    // A NUL: the rest of the line is dropped, the bytes before it kept.
    m_nulDropped = true;
    skipTo(m_pos - 1);
    line = std::string_view(m_buf + m_hold, n);
    return !m_failed;
}

namespace {

// The refusals that end the reading before a line is looked at: a line past 255 bytes, and
// line lineIndex (from 1) past the most lines a document holds. False after one was shown.
bool lineMayBeRead(bool tooLong, std::size_t lineIndex, Messages &msgs)
{
    if (tooLong) {
        warn(msgs, "   入力ファイルの文字数は最大で２５５文字です。           ");
        return false;
    }
    if (lineIndex > kMaxLines) {
        warn(msgs, "   入力ファイルの行数は最大で１００００行です。           ");
        return false;
    }
    return true;
}

// What the check of one line found.
struct LineFaults {
    bool ok = true; // the line check passed
    int items = 0;
    int bad = 0;              // the item (from 1) before the last that is too long
    bool lastTooLong = false; // the last item is too long
    bool failed() const { return !ok || bad != 0; }
    // The items the line counts as: up to the first one that is too long.
    int count() const { return bad != 0 ? bad : items; }
};

// The common line is decided on the reader's pass over its bytes; any other is walked byte
// by byte, with the same warnings in the same order. The last item is tested by the caller.
LineFaults checkLine(std::string_view line, const QuickScan &quick, long lineNo, Messages &msgs)
{
    LineFaults f;
    if (quick.quick) {
        f.items = quick.separators + 1;
        if (quick.longItem >= 0 && quick.longItem < f.items - 1) {
            f.bad = quick.longItem + 1;
            warnItemLength(msgs, lineNo, f.bad);
        } else if (quick.longItem >= 0) {
            f.lastTooLong = true;
        }
        return f;
    }
    const LineBounds bounds = scanLine(line);
    warnLineFaults(bounds, lineNo, msgs);
    f.ok = bounds.ok();
    f.items = bounds.items();
    // Every item but the last is tested here; the last one only while nothing has failed,
    // and its failure ends the reading.
    f.bad = itemLengthTest(line, bounds, f.items - 1, lineNo, msgs);
    f.lastTooLong = itemTooLong(bounds.item(line, f.items - 1));
    return f;
}

// A line whose item count is not the header's asks whether the file may be opened; false
// when the user ends the load.
bool itemCountAccepted(long lineNo, std::size_t header, int count, Messages &msgs)
{
    if (static_cast<std::size_t>(count) == header)
        return true;
    const MsgAnswer answer = msgs.show(
        MsgKind::Warning, countQuestion(lineNo, header, static_cast<std::size_t>(count)),
        MsgButtons::YesAbort);
    return answer != MsgAnswer::Abort;
}

// Only a line that passed every test keeps its quick scan for the first grid fill.
void keepScan(LineScanCache &scans, const LineFaults &faults, const QuickScan &quick)
{
    if (!faults.failed() && !faults.lastTooLong && quick.quick)
        scans.addClean(quick.mask);
    else
        scans.addOther();
}

void finishRecord(LoadRecord &record, const TextLines &got, TextLineReader &reader, bool failed)
{
    record.scans.finish(got);
    record.lineEnd = reader.lineEnd();
    record.lastLineEnded = got.empty() || reader.lastLineEnded();
    if (!record.lastLineEnded)
        record.lastLine = std::string(got.back());
    if (!failed)
        record.bytesDropped = reader.nulDropped() || reader.bytesBehindEnd();
}

LoadOutcome runLoadCheck(ByteSource &src, TextLines &got, ReadingMode mode, Messages &msgs,
                         LoadRecord *record, const LoadOptions &options)
{
    TextLineReader reader(src, kMaxLineBytes);
    std::size_t i = 1;      // the file's line being read, from 1
    std::size_t header = 1; // item count of the header line
    bool failed = false;
    std::string_view line;
    bool tooLong = false;
    got.reserve(1024);

    while (!reader.atEnd()) {
        QuickScan quick;
        if (!reader.readLine(line, tooLong, &quick))
            return LoadOutcome::ReadError;
        if (!lineMayBeRead(tooLong, i, msgs)) {
            failed = true;
            break;
        }
        const long lineNo = static_cast<long>(i - 1);
        const LineFaults faults = checkLine(line, quick, lineNo, msgs);
        failed = failed || faults.failed();
        const int count = faults.count();
        if (options.testLastItemLength && !failed && faults.lastTooLong) {
            warnItemLength(msgs, lineNo, count);
            failed = true;
            break;
        }
        if (i == 1)
            header = static_cast<std::size_t>(count);
        if (!failed && !itemCountAccepted(lineNo, header, count, msgs)) {
            failed = true;
            break;
        }
        got.appendIn(reader.block(), line);
        if (record)
            keepScan(record->scans, faults, quick);
        ++i;
        if (mode == ReadingMode::StopAtFirstFault && failed)
            break;
    }

    if (reader.readFailed())
        return LoadOutcome::ReadError;
    if (record)
        finishRecord(*record, got, reader, failed);
    return failed ? LoadOutcome::CheckFailed : LoadOutcome::Success;
}

LoadOutcome loadInto(ByteSource &src, TextLines &target, ReadingMode mode, Messages &msgs,
                     LoadRecord *record, const LoadOptions &options)
{
    if (record) {
        record->bytesDropped = false;
        record->lineEnd = LineEnd::CrLf;
        record->lastLineEnded = true;
        record->lastLine.clear();
        record->scans.clear();
    }
    TextLines got;
    const LoadOutcome r = runLoadCheck(src, got, mode, msgs, record, options);
    if (target.empty())
        target = std::move(got);
    else
        target.append(got);
    return r;
}

} // namespace

LoadOutcome loadCheck(ByteSource &src, TextLines &target, ReadingMode mode, Messages &msgs,
                      const LoadOptions &options)
{
    return loadInto(src, target, mode, msgs, nullptr, options);
}

LoadOutcome loadCheck(ByteSource &src, TextLines &target, ReadingMode mode, Messages &msgs,
                      LoadRecord &record, const LoadOptions &options)
{
    return loadInto(src, target, mode, msgs, &record, options);
}
