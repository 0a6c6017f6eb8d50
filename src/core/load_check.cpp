#include "core/load_check.h"

#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/line_check.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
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

// The first byte in [p, end) that stops a line: CR and Ctrl+Z always, NUL unless the line
// was cut already (its rest is skipped up to CR or Ctrl+Z). end when there is none.
template <bool withNul>
const char *findStop(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i eof = _mm_set1_epi8(kCtrlZ);
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, eof));
        if (withNul)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, zero));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < end; ++p)
        if (*p == kCr || *p == kCtrlZ || (withNul && *p == 0))
            return p;
    return end;
}

} // namespace

TextLineReader::TextLineReader(ByteSource &src, std::size_t cap)
    : m_src(src), m_cap(cap), m_buf(kReadChunk)
{
}

bool TextLineReader::fill()
{
    if (m_eof || m_failed)
        return false;
    const std::ptrdiff_t n = m_src.read(m_buf.data(), m_buf.size());
    if (n < 0) {
        m_failed = true;
        return false;
    }
    if (n == 0) {
        m_eof = true;
        return false;
    }
    m_pos = 0;
    m_len = static_cast<std::size_t>(n) < m_buf.size() ? static_cast<std::size_t>(n) : m_buf.size();
    return true;
}

int TextLineReader::peek()
{
    if (m_pos >= m_len && !fill())
        return -1;
    return static_cast<unsigned char>(m_buf[m_pos]);
}

void TextLineReader::skipRestOfLine()
{
    if (!m_skipRest)
        return;
    m_skipRest = false;
    for (;;) {
        if (m_pos >= m_len && !fill())
            return;
        const char *p = m_buf.data() + m_pos;
        const char *end = m_buf.data() + m_len;
        const char *stop = findStop<false>(p, end);
        m_pos = static_cast<std::size_t>(stop - m_buf.data());
        if (stop == end)
            continue;
        if (*stop == kCtrlZ)
            return; // stays unread: it ends the file
        ++m_pos;
        if (peek() == kLf)
            ++m_pos;
        return;
    }
}

bool TextLineReader::atEnd()
{
    skipRestOfLine();
    const int c = peek();
    return c < 0 || c == kCtrlZ;
}

bool TextLineReader::bytesBehindEnd()
{
    if (peek() != kCtrlZ)
        return false;
    if (m_pos + 1 < m_len)
        return true;
    m_pos = m_len;
    // What cannot be read behind the mark may hold bytes too: count it as dropped.
    return fill() || m_failed;
}

bool TextLineReader::readLine(std::string &line, bool &tooLong)
{
    skipRestOfLine();
    line.clear();
    tooLong = false;
    bool cut = false; // a NUL was met: the rest of the line is dropped
    for (;;) {
        if (m_pos >= m_len && !fill())
            break;
        const char *p = m_buf.data() + m_pos;
        const char *end = m_buf.data() + m_len;
        const char *stop = cut ? findStop<false>(p, end) : findStop<true>(p, end);
        if (!cut) {
            const std::size_t n = static_cast<std::size_t>(stop - p);
            const std::size_t room = m_cap + 1 - line.size();
            if (n >= room) {
                // One byte over the cap is enough to refuse the line.
                line.append(p, room);
                m_pos += room;
                tooLong = true;
                m_skipRest = true;
                break;
            }
            line.append(p, n);
        }
        m_pos = static_cast<std::size_t>(stop - m_buf.data());
        if (stop == end)
            continue;
        // Ctrl+Z ends the file and stays unread, so atEnd() sees it too.
        if (*stop == kCtrlZ)
            break;
        ++m_pos;
        if (*stop == kCr) {
            if (peek() == kLf)
                ++m_pos;
            break;
        }
        cut = true;
        m_nulDropped = true;
    }
    return !m_failed;
}

namespace {

LoadOutcome runLoadCheck(ByteSource &src, std::vector<std::string> &target, ReadingMode mode,
                         Messages &msgs, LoadRecord *record, const LoadOptions &options)
{
    TextLineReader reader(src, kMaxLineBytes);
    std::size_t i = 1;         // the file's line being read, from 1
    std::size_t header = 1;    // item count of the header line
    bool failed = false;
    std::string line;
    line.reserve(kMaxLineBytes + 1);
    bool tooLong = false;

    while (!reader.atEnd()) {
        if (!reader.readLine(line, tooLong))
            return LoadOutcome::ReadError;

        if (tooLong) {
            warn(msgs, "   入力ファイルの文字数は最大で２５５文字です。           ");
            failed = true;
            break;
        }
        if (i > kMaxLines) {
            warn(msgs, "   入力ファイルの行数は最大で１００００行です。           ");
            failed = true;
            break;
        }

        const long lineNo = static_cast<long>(i - 1);
        const LineBounds bounds = scanLine(line);
        warnLineFaults(bounds, lineNo, msgs);
        if (!bounds.ok())
            failed = true;

        // Every item but the last is tested here; the last one only while nothing has
        // failed, and its failure ends the reading.
        const int tested = bounds.items() - 1;
        const int bad = itemLengthTest(line, bounds, tested, lineNo, msgs);
        if (bad != 0)
            failed = true;
        const int count = bad != 0 ? bad : tested + 1;
        const bool lastTooLong = itemTooLong(bounds.item(line, tested));

        if (options.testLastItemLength && !failed && lastTooLong) {
            warnItemLength(msgs, lineNo, count);
            failed = true;
            break;
        }

        if (i == 1)
            header = static_cast<std::size_t>(count);

        if (static_cast<std::size_t>(count) != header && !failed) {
            const MsgAnswer answer =
                msgs.show(MsgKind::Warning, countQuestion(lineNo, header, static_cast<std::size_t>(count)),
                          MsgButtons::YesAbort);
            if (answer == MsgAnswer::Abort) {
                failed = true;
                break;
            }
        }

        target.push_back(line);
        if (record)
            record->scans.add(line, bounds, bounds.ok() && bad == 0 && !lastTooLong);
        ++i;

        if (mode == ReadingMode::A && failed)
            break;
    }

    if (reader.readFailed())
        return LoadOutcome::ReadError;
    if (record) {
        record->scans.finish();
        if (!failed)
            record->bytesDropped = reader.nulDropped() || reader.bytesBehindEnd();
    }
    return failed ? LoadOutcome::CheckFailed : LoadOutcome::Success;
}

} // namespace

LoadOutcome loadCheck(ByteSource &src, std::vector<std::string> &target, ReadingMode mode,
                      Messages &msgs, const LoadOptions &options)
{
    return runLoadCheck(src, target, mode, msgs, nullptr, options);
}

LoadOutcome loadCheck(ByteSource &src, std::vector<std::string> &target, ReadingMode mode,
                      Messages &msgs, LoadRecord &record, const LoadOptions &options)
{
    record.bytesDropped = false;
    record.scans.clear();
    return runLoadCheck(src, target, mode, msgs, &record, options);
}
