#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <vector>

#include <iconv.h>

#include <QFile>

namespace {

// U+F700 + byte stands for a byte that is not valid CP932, so that such bytes survive the
// trip through a widget. glibc's CP932 maps nothing into this range.
constexpr char16_t kRawBase = 0xF700;

// Decoding runs for every visible line of the list and the grid, so glibc's answers are
// asked once per byte and per byte pair and kept in tables.
struct DecodeTables {
    // For a byte that is a character on its own: that character; for a lead byte: 0 and
    // leadIndex >= 0; for an invalid byte: kRawBase + byte.
    std::array<char16_t, 256> single{};
    std::array<int, 256> leadIndex{};
    // pairs[leadIndex * 256 + trail]: the character, or 0 when the pair is not valid.
    std::vector<char16_t> pairs;
};

// Converts in with a fresh shift state; true when all of it became exactly one UTF-16 unit.
bool convertOne(iconv_t cd, const char *in, std::size_t n, char16_t &out, int &err)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *ip = const_cast<char *>(in);
    std::size_t il = n;
    char16_t buf[4];
    char *op = reinterpret_cast<char *>(buf);
    std::size_t ol = sizeof buf;
    err = 0;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
        err = errno;
        return false;
    }
    if (il != 0 || sizeof buf - ol != sizeof(char16_t))
        return false;
    out = buf[0];
    return true;
}

DecodeTables buildTables()
{
    DecodeTables t;
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    t.leadIndex.fill(-1);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without glibc's table only ASCII is known; every other byte stays a raw byte.
        for (int b = 0; b < 256; ++b)
            t.single[b] = b < 0x80 ? char16_t(b) : char16_t(kRawBase + b);
        return t;
    }
    int leads = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        char16_t u = 0;
        int err = 0;
        if (convertOne(cd, &c, 1, u, err)) {
            t.single[b] = u;
        } else if (err == EINVAL) { // incomplete: the first byte of a pair
            t.single[b] = 0;
            t.leadIndex[b] = leads++;
        } else {
            t.single[b] = char16_t(kRawBase + b);
        }
    }
    t.pairs.assign(static_cast<std::size_t>(leads) * 256, 0);
    for (int lead = 0; lead < 256; ++lead) {
        if (t.leadIndex[lead] < 0)
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t u = 0;
            int err = 0;
            if (convertOne(cd, pair, 2, u, err))
                t.pairs[static_cast<std::size_t>(t.leadIndex[lead]) * 256 + trail] = u;
        }
    }
    iconv_close(cd);
    return t;
}

const DecodeTables &tables()
{
    static const DecodeTables t = buildTables();
    return t;
}

// The bytes that decode can show as raw: the invalid ones and the lead bytes (a lead byte
// without a valid trail). Other characters of the raw range are ordinary private-use
// characters, which CP932 cannot hold.
bool isRawByte(unsigned b)
{
    const DecodeTables &t = tables();
    return t.leadIndex[b] >= 0 || t.single[b] == char16_t(kRawBase + b);
}

// One descriptor for all encodes; the program has one thread, the lock keeps tests honest.
struct Encoder {
    std::mutex lock;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
};

Encoder &encoder()
{
    static Encoder e;
    return e;
}

// Encodes a run of text that holds no raw-byte characters; false when CP932 cannot hold it.
bool encodeRun(const char16_t *text, std::size_t n, std::string &out)
{
    std::size_t ascii = 0;
    while (ascii < n && text[ascii] < 0x80)
        ++ascii;
    for (std::size_t i = 0; i < ascii; ++i)
        out.push_back(static_cast<char>(text[i]));
    text += ascii;
    n -= ascii;
    if (n == 0)
        return true;
    Encoder &e = encoder();
    if (e.cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::lock_guard guard(e.lock);
    iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
    char *ip = reinterpret_cast<char *>(const_cast<char16_t *>(text));
    std::size_t il = n * sizeof(char16_t);
    char buf[512];
    while (il > 0) {
        char *op = buf;
        std::size_t ol = sizeof buf;
        const std::size_t r = iconv(e.cd, &ip, &il, &op, &ol);
        out.append(buf, static_cast<std::size_t>(op - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG)
            return false;
        // iconv answers a character outside CP932 with -1 (EILSEQ); a count above 0 means
        // it replaced characters, which must not happen silently either.
        if (r != static_cast<std::size_t>(-1) && r > 0)
            return false;
    }
    char *op = buf;
    std::size_t ol = sizeof buf;
    if (iconv(e.cd, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1))
        return false;
    out.append(buf, static_cast<std::size_t>(op - buf));
    return true;
}

// glibc encodes some characters that CP932 does not hold as a look-alike (U+00A2 as the
// full-width cent sign 8191): the bytes must give the same text again, else the character
// is refused like any other that CP932 cannot hold.
bool encodeRunExactly(const char16_t *text, std::size_t n, std::string &out)
{
    const std::size_t from = out.size();
    if (!encodeRun(text, n, out))
        return false;
    const QString back = cp932::decode(std::string_view(out).substr(from));
    return back.size() == static_cast<qsizetype>(n) &&
           std::equal(text, text + n, reinterpret_cast<const char16_t *>(back.utf16()));
}

} // namespace

namespace cp932 {

QString decode(std::string_view bytes)
{
    const DecodeTables &t = tables();
    QString result;
    result.resize(static_cast<qsizetype>(bytes.size()));
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    qsizetype n = 0;
    const std::size_t len = bytes.size();
    for (std::size_t i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int lead = t.leadIndex[b];
        if (lead < 0) {
            out[n++] = t.single[b];
            continue;
        }
        if (i + 1 < len) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            const char16_t u = t.pairs[static_cast<std::size_t>(lead) * 256 + trail];
            if (u != 0) {
                out[n++] = u;
                ++i;
                continue;
            }
        }
        // A lead byte without a valid trail byte: the lead stays raw, the next byte is
        // read on its own.
        out[n++] = char16_t(kRawBase + b);
    }
    result.truncate(n);
    return result;
}

bool encode(const QString &text, std::string &out)
{
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const std::size_t len = static_cast<std::size_t>(text.size());
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const char16_t u = units[i];
        if (u >= kRawBase && u <= kRawBase + 0xFF && isRawByte(u - kRawBase)) {
            if (!encodeRunExactly(units + runStart, i - runStart, out))
                return false;
            out.push_back(static_cast<char>(u - kRawBase));
            runStart = i + 1;
        }
    }
    return encodeRunExactly(units + runStart, len - runStart, out);
}

bool canEncode(const QString &text)
{
    std::string bytes;
    return encode(text, bytes);
}

int byteLength(const QString &text)
{
    std::string bytes;
    if (!encode(text, bytes))
        return -1;
    return static_cast<int>(bytes.size());
}

} // namespace cp932

QString displayPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathFromQString(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}
