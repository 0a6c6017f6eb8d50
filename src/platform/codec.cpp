#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include <iconv.h>

#include <QFile>

#include "core/characters.h"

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

// One iconv descriptor for all encodes. It carries conversion state from call to call, so the
// mutex lets one thread at a time use it.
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

// The JIS X 0208 forms that input methods on Linux type for characters CP932 holds at one
// code, and the form that code decodes to. The field stores that code and shows its form.
struct JisForm {
    char16_t typed;
    char16_t stored;
};
constexpr JisForm kJisForms[] = {
    {0x301C, 0xFF5E}, // wave dash, 8160
    {0x2212, 0xFF0D}, // minus sign, 817C
    {0x2016, 0x2225}, // double vertical line, 8161
    {0x2014, 0x2015}, // em dash, 815C
    {0x00A2, 0xFFE0}, // cent sign, 8191
    {0x00A3, 0xFFE1}, // pound sign, 8192
    {0x00AC, 0xFFE2}, // not sign, 81CA
};

// Byte offset where each decoded character starts, plus the end: the walk of the core's
// character rule, which is decode's walk (both from the system's CP932 table).
std::vector<std::size_t> characterStarts(std::string_view bytes)
{
    const CharacterRule &rule = CharacterRule::cp932();
    std::vector<std::size_t> starts;
    starts.reserve(bytes.size() + 1);
    const std::size_t len = bytes.size();
    for (std::size_t i = 0; i < len; i += rule.length(bytes, i))
        starts.push_back(i);
    starts.push_back(len);
    return starts;
}

// Encodes text that holds no JIS forms; raw-byte characters become their byte again.
bool encodePlain(const char16_t *units, std::size_t len, std::string &out)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const char16_t u = units[i];
        if (u >= kRawBase && u <= kRawBase + 0xFF && isRawByte(u - kRawBase)) {
            if (!encodeRun(units + runStart, i - runStart, out))
                return false;
            out.push_back(static_cast<char>(u - kRawBase));
            runStart = i + 1;
        }
    }
    return encodeRun(units + runStart, len - runStart, out);
}

// glibc writes some characters that CP932 does not hold as a look-alike (U+00A5 as 5C), and
// a raw byte can join the byte after it into another character (81 and "A" make 8141, "、").
// Whatever the reason, bytes that would read back as other text are no encoding of it.
bool encodeFaithfully(const QString &text, std::string_view keepFront, const QString &middle,
                      std::string_view keepBack, std::string &out)
{
    out.clear();
    out.reserve(keepFront.size() + static_cast<std::size_t>(middle.size()) * 2 + keepBack.size());
    out.append(keepFront);
    if (!encodePlain(reinterpret_cast<const char16_t *>(middle.utf16()),
                     static_cast<std::size_t>(middle.size()), out))
        return false;
    out.append(keepBack);
    return cp932::readsBackAs(out, text);
}

} // namespace

namespace cp932 {

// The character of the lead byte at i (its index in the tables: lead) with the byte after
// it; 0 when no byte follows or the pair is no character.
static inline char16_t pairAt(const DecodeTables &t, int lead, std::string_view bytes,
                              std::size_t i)
{
    if (i + 1 >= bytes.size())
        return 0;
    const auto trail = static_cast<unsigned char>(bytes[i + 1]);
    return t.pairs[static_cast<std::size_t>(lead) * 256 + trail];
}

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
        if (const char16_t u = pairAt(t, lead, bytes, i); u != 0) {
            out[n++] = u;
            ++i;
            continue;
        }
        // A lead byte without a valid trail byte: the lead stays raw, the next byte is
        // read on its own.
        out[n++] = char16_t(kRawBase + b);
    }
    result.truncate(n);
    return result;
}

std::size_t decodeDroppingInvalidInto(std::string_view bytes, char16_t *out, std::size_t &dropped)
{
    const DecodeTables &t = tables();
    std::size_t n = 0;
    const std::size_t len = bytes.size();
    for (std::size_t i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int lead = t.leadIndex[b];
        if (lead < 0) {
            const char16_t u = t.single[b];
            if (u == char16_t(kRawBase + b))
                ++dropped;
            else
                out[n++] = u;
            continue;
        }
        if (const char16_t u = pairAt(t, lead, bytes, i); u != 0) {
            out[n++] = u;
            ++i;
            continue;
        }
        // A lead byte without a valid trail byte is no character; the next byte is read on
        // its own, as decode reads it.
        ++dropped;
    }
    return n;
}

QString decodeDroppingInvalid(std::string_view bytes, std::size_t &dropped)
{
    QString result;
    result.resize(static_cast<qsizetype>(bytes.size()));
    dropped = 0;
    const std::size_t n = decodeDroppingInvalidInto(
        bytes, reinterpret_cast<char16_t *>(result.data()), dropped);
    result.truncate(static_cast<qsizetype>(n));
    return result;
}

QString storedForm(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t u = result.at(i).unicode();
        for (const JisForm &f : kJisForms) {
            if (u == f.typed) {
                result[i] = QChar(f.stored);
                break;
            }
        }
    }
    return result;
}

bool readsBackAs(std::string_view bytes, const QString &text)
{
    return decode(bytes) == text;
}

bool encode(const QString &text, std::string &out)
{
    const QString stored = storedForm(text);
    return encodeFaithfully(stored, {}, stored, {}, out);
}

bool encodeEdit(std::string_view originalBytes, const QString &originalText, const QString &text,
                std::string &out)
{
    const QString stored = storedForm(text);
    const std::vector<std::size_t> starts = characterStarts(originalBytes);
    // Only when originalText is what originalBytes show can their bytes be kept.
    const qsizetype originalChars = static_cast<qsizetype>(starts.size()) - 1;
    if (originalChars != originalText.size() || decode(originalBytes) != originalText)
        return encodeFaithfully(stored, {}, stored, {}, out);
    const qsizetype shorter = std::min(originalChars, stored.size());
    qsizetype front = 0;
    while (front < shorter && originalText.at(front) == stored.at(front))
        ++front;
    qsizetype back = 0;
    while (back < shorter - front
           && originalText.at(originalChars - 1 - back) == stored.at(stored.size() - 1 - back))
        ++back;
    const std::size_t frontBytes = starts[static_cast<std::size_t>(front)];
    const std::size_t backFrom = starts[static_cast<std::size_t>(originalChars - back)];
    if (encodeFaithfully(stored, originalBytes.substr(0, frontBytes),
                         stored.mid(front, stored.size() - front - back),
                         originalBytes.substr(backFrom), out))
        return true;
    // Kept bytes next to the new text can pair up differently than a fresh encoding would;
    // the whole text encoded anew may still read back as itself.
    return encodeFaithfully(stored, {}, stored, {}, out);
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
