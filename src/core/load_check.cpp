#include "core/load_check.h"

#include <string>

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

int TextLineReader::get()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

void TextLineReader::skipRestOfLine()
{
    if (!m_skipRest)
        return;
    m_skipRest = false;
    for (;;) {
        const int c = peek();
        if (c < 0 || c == kCtrlZ)
            return;
        ++m_pos;
        if (c == kCr) {
            if (peek() == kLf)
                ++m_pos;
            return;
        }
    }
}

bool TextLineReader::atEnd()
{
    skipRestOfLine();
    const int c = peek();
    return c < 0 || c == kCtrlZ;
}

bool TextLineReader::readLine(std::string &line, bool &tooLong)
{
    skipRestOfLine();
    line.clear();
    tooLong = false;
    bool cut = false; // a NUL was met: the rest of the line is dropped
    for (;;) {
        const int c = peek();
        if (c < 0)
            break;
        // Ctrl+Z ends the file and stays unread, so atEnd() sees it too.
        if (c == kCtrlZ)
            break;
        ++m_pos;
        if (c == kCr) {
            if (peek() == kLf)
                ++m_pos;
            break;
        }
        if (cut)
            continue;
        if (c == 0) {
            cut = true;
            continue;
        }
        line.push_back(static_cast<char>(c));
        if (line.size() > m_cap) {
            tooLong = true;
            m_skipRest = true;
            break;
        }
    }
    return !m_failed;
}

LoadOutcome loadCheck(ByteSource &src, std::vector<std::string> &target, ReadingMode mode,
                      Messages &msgs, const LoadOptions &options)
{
    TextLineReader reader(src, kMaxLineBytes);
    std::size_t i = 1;         // the file's line being read, from 1
    std::size_t header = 1;    // item count of the header line
    bool failed = false;
    std::string line;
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
        const LineScan scan = lineCheck(line, lineNo, msgs);
        if (!scan.ok)
            failed = true;

        // Every item but the last is tested here; the last one only while nothing has
        // failed, and its failure ends the reading.
        const std::vector<std::string> items = splitItems(line, scan);
        const std::size_t tested = items.size() - 1;
        const int bad = itemLengthTest(items, tested, lineNo, msgs);
        if (bad != 0)
            failed = true;
        const std::size_t count = bad != 0 ? static_cast<std::size_t>(bad) : tested + 1;

        if (options.testLastItemLength && !failed && itemTooLong(items.back())) {
            warnItemLength(msgs, lineNo, static_cast<int>(count));
            failed = true;
            break;
        }

        if (i == 1)
            header = count;

        if (count != header && !failed) {
            const MsgAnswer answer = msgs.show(MsgKind::Warning, countQuestion(lineNo, header, count),
                                               MsgButtons::YesAbort);
            if (answer == MsgAnswer::Abort) {
                failed = true;
                break;
            }
        }

        target.push_back(line);
        ++i;

        if (mode == ReadingMode::A && failed)
            break;
    }

    if (reader.readFailed())
        return LoadOutcome::ReadError;
    return failed ? LoadOutcome::CheckFailed : LoadOutcome::Success;
}
