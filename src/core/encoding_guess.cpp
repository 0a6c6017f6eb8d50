#include "core/encoding_guess.h"

#include <algorithm>
#include <cstring>

#include "core/messages.h"

namespace {

// Length of the valid UTF-8 sequence at p (2 to 4), 0 when there is none, -1 when the bytes
// end inside a sequence that is valid so far.
int utf8Sequence(const unsigned char *p, std::size_t left)
{
    const unsigned char b = p[0];
    int n = 0;
    unsigned char lo = 0x80, hi = 0xbf; // the range of the second byte
    if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        if (b == 0xe0)
            lo = 0xa0; // no overlong forms
        else if (b == 0xed)
            hi = 0x9f; // no surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        if (b == 0xf0)
            lo = 0x90;
        else if (b == 0xf4)
            hi = 0x8f; // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < n; ++k) {
        if (static_cast<std::size_t>(k) >= left)
            return -1;
        const unsigned char c = p[k];
        if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xbf))
            return 0;
    }
    return n;
}

bool validUtf8WithMultiByte(std::string_view bytes, bool whole)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t size = bytes.size();
    bool multi = false;
    for (std::size_t i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int n = utf8Sequence(p + i, size - i);
        if (n < 0)
            return !whole && multi; // cut at the end of what was read
        if (n == 0)
            return false;
        multi = true;
        i += static_cast<std::size_t>(n);
    }
    return multi;
}

} // namespace

OtherEncoding guessOtherEncoding(std::string_view head, bool whole)
{
    if (head.starts_with("\xef\xbb\xbf"))
        return OtherEncoding::Utf8;
    if (head.starts_with("\xff\xfe") || head.starts_with("\xfe\xff"))
        return OtherEncoding::Utf16;
    // Shift-JIS text has no NUL; UTF-16 text of ASCII or Japanese has one in every other
    // byte or often, and nearly all of them on the same side of its two-byte units (the high
    // byte of each ASCII character). One in sixteen bytes is far more than a stray NUL; NULs
    // on both sides alike (a file of zeros, a binary file) are no text at all.
    std::size_t nuls[2] = {0, 0};
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == '\0')
            ++nuls[i % 2];
    const std::size_t all = nuls[0] + nuls[1];
    const std::size_t oneSide = std::max(nuls[0], nuls[1]);
    if (all >= 2 && all * 16 >= head.size() && oneSide * 4 >= all * 3)
        return OtherEncoding::Utf16;
    if (validUtf8WithMultiByte(head, whole))
        return OtherEncoding::Utf8;
    return OtherEncoding::None;
}

std::string otherEncodingQuestion(OtherEncoding encoding)
{
    const char *name = encoding == OtherEncoding::Utf16 ? "UTF-16" : "UTF-8";
    std::string text = "   このファイルは ";
    text += name;
    text += " で書かれているようです。";
    text += kLfCr;
    text += "   このプログラムが読み書きするのは Shift-JIS のファイルです。";
    text += kLfCr;
    text += "   文字が正しく表示されず、保存すると文字コードが混ざります。";
    text += kLfCr;
    text += "   このまま開きますか。           ";
    return text;
}

PeekedSource::PeekedSource(ByteSource &src, std::size_t n) : m_src(src)
{
    m_head.resize(n);
    std::size_t got = 0;
    while (got < n) {
        const std::ptrdiff_t r = m_src.read(m_head.data() + got, n - got);
        if (r <= 0) {
            m_failed = r < 0;
            m_end = r == 0;
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    m_head.resize(got);
}

std::ptrdiff_t PeekedSource::read(char *buf, std::size_t n)
{
    if (m_given < m_head.size()) {
        const std::size_t k = std::min(n, m_head.size() - m_given);
        std::memcpy(buf, m_head.data() + m_given, k);
        m_given += k;
        return static_cast<std::ptrdiff_t>(k);
    }
    if (m_failed)
        return -1;
    if (m_end)
        return 0;
    return m_src.read(buf, n);
}
