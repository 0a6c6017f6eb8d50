/*
 * Turns document edits into a byte journal and rebuilds document and undo history from it. The
 * journal is a magic, a header record and then change records, each framed by its length and a
 * CRC-32C. The append functions only add to the end of a string; parse walks the frames and stops
 * at the first one that is not whole, and replay applies what parse returned. Writers and readers
 * share no field table, so the order of fields in each pair must be changed together.
 */
#include "core/journal.h"

#include <array>
#include <cstring>

#include "core/line_check.h"

namespace journal {

namespace {

// The CRC-32C table for the reflected polynomial 0x82F63B78, built once; eight tables so
// that a snapshot of the largest document is summed eight bytes a round.
struct CrcTables {
    // t[0] steps the checksum by one byte; t[s][i] is the effect of byte i followed by s zero
    // bytes, which lets eight bytes be looked up independently and combined by XOR.
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    CrcTables()
    {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0x82F63B78U : c >> 1;
            t[0][i] = c;
        }
        // Each further table pushes the one before it through one more zero byte, so t[0] has to
        // be complete first.
        for (std::uint32_t i = 0; i < 256; ++i)
            for (std::size_t s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

const CrcTables &tables()
{
    // Built at the first call; the language makes this initialization happen once even when
    // several threads arrive together.
    static const CrcTables tabs;
    return tabs;
}

// The same for CRC-64 and the reflected polynomial 0xC96C5795D7870F42.
struct Crc64Tables {
    std::array<std::array<std::uint64_t, 256>, 8> t{};
    Crc64Tables()
    {
        for (std::uint64_t i = 0; i < 256; ++i) {
            std::uint64_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xC96C5795D7870F42ULL : c >> 1;
            t[0][i] = c;
        }
        for (std::size_t i = 0; i < 256; ++i)
            for (std::size_t s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

const Crc64Tables &tables64()
{
    static const Crc64Tables tabs;
    return tabs;
}

// Shifting writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04
// 03 02 01, as Reader::number expects.
void put32(std::string &out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void put64(std::string &out, std::uint64_t v)
{
    for (int k = 0; k < 8; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Five bytes. The row goes through an unsigned type, so a negative one survives: -1 is written as
// FF FF FF FF and Reader::place turns it back into -1.
void putPlace(std::string &out, EditHistory::Place p)
{
    put32(out, static_cast<std::uint32_t>(p.row));
    out += static_cast<char>(p.grid ? 1 : 0);
}

// Opens a record: room for its length and checksum, then the kind. Returns where it starts.
std::size_t beginRecord(std::string &out, Kind kind)
{
    const std::size_t start = out.size();
    out.append(8, '\0');
    out += static_cast<char>(kind);
    return start;
}

// Fills in the eight bytes beginRecord left open, so it must follow the last payload byte. The
// length counts the payload with its kind byte but not the frame. The checksum covers the length
// first and then the payload, so a damaged length is noticed too.
void endRecord(std::string &out, std::size_t start)
{
    const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int k = 0; k < 4; ++k)
        out[start + k] = static_cast<char>((length >> (8 * k)) & 0xFF);
    const std::uint32_t crc = crc32c(out.data() + start, 4);
    const std::uint32_t sum = crc32c(out.data() + start + 8, length, crc);
    for (int k = 0; k < 4; ++k)
        out[start + 4 + k] = static_cast<char>((sum >> (8 * k)) & 0xFF);
}

// Writes the line count, then each line as its size and bytes. Lines need no terminator and may
// hold any byte.
void putLines(std::string &out, const TextLines &lines)
{
    put32(out, static_cast<std::uint32_t>(lines.size()));
    std::size_t bytes = 0;
    for (std::string_view l : lines)
        bytes += l.size();
    out.reserve(out.size() + bytes + 4 * lines.size());
    for (std::string_view l : lines) {
        put32(out, static_cast<std::uint32_t>(l.size()));
        out.append(l);
    }
}

// Reads the little-endian fields of one payload; a read past its end fails every later one.
class Reader {
public:
    explicit Reader(std::string_view s) : m_s(s) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_s.size(); }
    std::uint64_t number(int bytes)
    {
        // m_pos never passes the end of m_s, so the subtraction cannot wrap, while m_pos + bytes
        // might. After a failure the reads give 0 or an empty view, so callers may read a run of
        // fields and test ok() once.
        if (!m_ok || m_s.size() - m_pos < static_cast<std::size_t>(bytes)) {
            m_ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and
        // set all the higher bits.
        for (int k = 0; k < bytes; ++k)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_s[m_pos + k])) << (8 * k);
        m_pos += static_cast<std::size_t>(bytes);
        return v;
    }
    // The view points into the payload itself; nothing is copied.
    std::string_view bytes(std::size_t n)
    {
        if (!m_ok || m_s.size() - m_pos < n) {
            m_ok = false;
            return {};
        }
        std::string_view v = m_s.substr(m_pos, n);
        m_pos += n;
        return v;
    }
    EditHistory::Place place()
    {
        EditHistory::Place p;
        p.row = static_cast<std::int32_t>(static_cast<std::uint32_t>(number(4)));
        const std::uint64_t grid = number(1);
        p.grid = grid == 1;
        if (grid > 1)
            m_ok = false;
        return p;
    }

private:
    std::string_view m_s;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// Reads the fields in the order appendHeader writes them. An unknown line end value is read as
// CrLf at first, but the final test refuses the header.
bool readHeader(std::string_view payload, Header &h)
{
    Reader r(payload);
    if (r.number(1) != static_cast<std::uint8_t>(Kind::Header))
        return false;
    const std::uint64_t ends = r.number(1);
    h.lineEnd = ends == 1 ? LineEnd::Lf : LineEnd::CrLf;
    h.device = r.number(8);
    h.inode = r.number(8);
    h.size = static_cast<std::int64_t>(r.number(8));
    h.modifiedSeconds = static_cast<std::int64_t>(r.number(8));
    h.modifiedNanoseconds = static_cast<std::int64_t>(r.number(8));
    h.changedSeconds = static_cast<std::int64_t>(r.number(8));
    h.changedNanoseconds = static_cast<std::int64_t>(r.number(8));
    const std::size_t pathSize = r.number(4);
    h.path = std::string(r.bytes(pathSize));
    // A header of an earlier version ends with the path: its content is not known.
    h.content = Content{};
    if (r.ok() && !r.atEnd()) {
        h.content.size = static_cast<std::int64_t>(r.number(8));
        h.content.crc = r.number(8);
        if (h.content.size < 0)
            return false;
    }
    return r.ok() && r.atEnd() && ends <= 1;
}

// Fills rec.put with views into payload, so the journal's bytes must outlive the record. A Header
// kind is refused here, since a header may only come first.
bool readRecord(std::string_view payload, Record &rec)
{
    Reader r(payload);
    const auto kind = static_cast<Kind>(r.number(1));
    if (kind != Kind::Recorded && kind != Kind::Undone && kind != Kind::Redone
        && kind != Kind::Snapshot)
        return false;
    rec.kind = kind;
    rec.from = r.number(4);
    rec.count = r.number(4);
    rec.at = r.place();
    rec.then = r.place();
    const std::size_t n = r.number(4);
    // Never more lines than the bytes could hold, whatever the count says.
    if (!r.ok() || n > payload.size() / 4 || n > kMaxLines)
        return false;
    rec.put.clear();
    rec.put.reserve(n);
    for (std::size_t k = 0; k < n && r.ok(); ++k) {
        const std::size_t size = r.number(4);
        rec.put.push_back(r.bytes(size));
    }
    // Bytes left over after the last line make the record invalid, just as missing ones do.
    return r.ok() && r.atEnd();
}

TextLines linesOf(const std::vector<std::string_view> &views)
{
    TextLines lines;
    std::size_t bytes = 0;
    for (std::string_view v : views)
        bytes += v.size();
    lines.reserve(views.size());
    lines.reserveBytes(bytes);
    for (std::string_view v : views)
        lines.push_back(v);
    return lines;
}

using HistoryStep = EditHistory::Place (EditHistory::*)(TextLines &);

// The history's step (undo or redo) tried on a copy of doc: kept, doc taking its lines, when
// it leads to expected; taken back by the opposite step otherwise, doc untouched. True when
// kept.
bool stepLeadsTo(EditHistory &history, TextLines &doc, const TextLines &expected, HistoryStep step,
                 HistoryStep back)
{
    // The step runs on a copy because its result is known only afterwards. On a mismatch the
    // opposite step puts the history's position back, and the copy is dropped.
    TextLines trial = doc;
    (history.*step)(trial);
    if (trial != expected) {
        (history.*back)(trial);
        return false;
    }
    doc = std::move(trial);
    return true;
}

} // namespace

// The complement on entry and exit makes calls chainable: passing the result for one block as crc
// when summing the next gives the checksum of both joined. endRecord and parse use this for length
// and payload.
std::uint32_t crc32c(const void *bytes, std::size_t size, std::uint32_t crc)
{
    const auto &t = tables().t;
    const auto *p = static_cast<const unsigned char *>(bytes);
    crc = ~crc;
    while (size >= 8) {
        std::uint32_t lo = 0, hi = 0;
        // memcpy because p may have any alignment, which a direct word read would not allow.
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
        // The tables are for little-endian words, as on every machine this runs on.
        lo ^= crc;
        // The first byte of the group still has seven behind it and so uses t[7]; the last has
        // none and uses t[0]. Only the first four bytes are mixed with the old checksum, which is
        // 32 bits wide.
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
              ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return ~crc;
}

std::uint64_t crc64(const void *bytes, std::size_t size, std::uint64_t crc)
{
    const auto &t = tables64().t;
    const auto *p = static_cast<const unsigned char *>(bytes);
    crc = ~crc;
    while (size >= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        // Little-endian words, as for crc32c.
        w ^= crc;
        crc = t[7][w & 0xFF] ^ t[6][(w >> 8) & 0xFF] ^ t[5][(w >> 16) & 0xFF]
              ^ t[4][(w >> 24) & 0xFF] ^ t[3][(w >> 32) & 0xFF] ^ t[2][(w >> 40) & 0xFF]
              ^ t[1][(w >> 48) & 0xFF] ^ t[0][w >> 56];
        p += 8;
        size -= 8;
    }
    // The up to seven bytes left over go one at a time through t[0].
    while (size-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return ~crc;
}

// Sums the document as the bytes of its file without building them. Lines "ab" and "c" with a
// one-byte line end count 5 bytes when the last line is ended too, and 4 when it is not. No lines
// at all give size 0.
Content contentOf(const TextLines &lines, LineEnds ends)
{
    const std::string_view end = ends.bytes();
    Content c;
    // Set explicitly because a fresh Content stands for unknown content, as in readHeader, while
    // an empty document is known.
    c.size = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        c.crc = crc64(l.data(), l.size(), c.crc);
        c.size += static_cast<std::int64_t>(l.size());
        if (i + 1 < lines.size() || ends.afterLast) {
            c.crc = crc64(end.data(), end.size(), c.crc);
            c.size += static_cast<std::int64_t>(end.size());
        }
    }
    return c;
}

// parse looks for the magic at offset 0, so this has to be the first thing in a journal.
void appendHeader(std::string &out, const Header &h)
{
    out.append(kMagic);
    const std::size_t start = beginRecord(out, Kind::Header);
    out += static_cast<char>(h.lineEnd == LineEnd::Lf ? 1 : 0);
    put64(out, h.device);
    put64(out, h.inode);
    put64(out, static_cast<std::uint64_t>(h.size));
    put64(out, static_cast<std::uint64_t>(h.modifiedSeconds));
    put64(out, static_cast<std::uint64_t>(h.modifiedNanoseconds));
    put64(out, static_cast<std::uint64_t>(h.changedSeconds));
    put64(out, static_cast<std::uint64_t>(h.changedNanoseconds));
    put32(out, static_cast<std::uint32_t>(h.path.size()));
    out += h.path;
    // Unknown content is left out altogether; readHeader then finds the payload ending at the path
    // and leaves the content unknown.
    if (h.content.known()) {
        put64(out, static_cast<std::uint64_t>(h.content.size));
        put64(out, h.content.crc);
    }
    endRecord(out, start);
}

// The change reads as: count lines starting at from give way to the lines of put. Putting the
// single line "ab" makes a payload of 29 bytes, 1 + 4 + 4 + 5 + 5 + 4 + 4 + 2, and a record of 37.
void appendChange(std::string &out, Kind kind, std::size_t from, std::size_t count,
                  const TextLines &put, EditHistory::Place at, EditHistory::Place then)
{
    const std::size_t start = beginRecord(out, kind);
    put32(out, static_cast<std::uint32_t>(from));
    put32(out, static_cast<std::uint32_t>(count));
    putPlace(out, at);
    putPlace(out, then);
    putLines(out, put);
    endRecord(out, start);
}

void appendChange(std::string &out, const EditHistory::Change &c)
{
    const Kind kind = c.kind == EditHistory::Change::Kind::Recorded ? Kind::Recorded
                      : c.kind == EditHistory::Change::Kind::Undone ? Kind::Undone
                                                                    : Kind::Redone;
    appendChange(out, kind, c.from, c.count, c.put, c.at, c.then);
}

void appendSnapshot(std::string &out, const TextLines &doc, EditHistory::Place place)
{
    // from and count stay 0 because replay takes put as the entire document for this kind.
    appendChange(out, Kind::Snapshot, 0, 0, doc, place, place);
}

Parsed parse(std::string_view bytes)
{
    Parsed p;
    // Input shorter than the magic compares unequal here, so the subtraction in the loop below
    // starts from a valid position.
    if (bytes.substr(0, kMagic.size()) != kMagic)
        return p;
    std::size_t pos = kMagic.size();
    bool first = true;
    while (bytes.size() - pos >= 8) {
        Reader frame(bytes.substr(pos, 8));
        const std::size_t length = frame.number(4);
        const auto sum = static_cast<std::uint32_t>(frame.number(4));
        // A payload has at least its kind byte, so length 0 cannot be a record. The loop condition
        // guarantees the eight frame bytes, which keeps the subtraction from wrapping.
        if (length == 0 || bytes.size() - pos - 8 < length)
            break;
        const std::string_view payload = bytes.substr(pos + 8, length);
        if (crc32c(payload.data(), payload.size(), crc32c(bytes.data() + pos, 4)) != sum)
            break;
        if (first) {
            // Without a readable header nothing can be used, so the whole result is dropped; a bad
            // later record only ends the list and keeps those before it.
            if (!readHeader(payload, p.header))
                return Parsed{};
            p.valid = true;
            first = false;
            p.recordsStart = pos + 8 + length;
        } else {
            Record rec;
            if (!readRecord(payload, rec))
                break;
            rec.end = pos + 8 + length;
            p.records.push_back(std::move(rec));
        }
        pos += 8 + length;
    }
    if (!p.valid)
        return Parsed{};
    // pos stands behind the last good record. If a 500-byte journal has a broken record at 460,
    // wholeBytes is 460 and cut is true.
    p.wholeBytes = pos;
    p.cut = pos != bytes.size();
    return p;
}

// Reports the first line in journal order that judgeLine does not accept under the header's line
// end. The index is the line's place in the document as of that record, so later records may have
// moved it.
std::optional<RefusedLine> refusedLine(const Parsed &parsed)
{
    for (const Record &rec : parsed.records) {
        for (std::size_t k = 0; k < rec.put.size(); ++k) {
            const LineVerdict v = judgeLine(rec.put[k], parsed.header.lineEnd);
            if (!v.ok())
                return RefusedLine{static_cast<long>(rec.from + k), v};
        }
    }
    return std::nullopt;
}

Replay replay(const Parsed &parsed, const TextLines *base, TextLines &doc, EditHistory &history,
              HistoryStart start)
{
    Replay out;
    // Comes before anything is changed: on a refusal doc and history are still as the caller
    // passed them.
    out.refused = refusedLine(parsed);
    if (out.refused)
        return out;
    if (start == HistoryStart::Fresh)
        history.reset();
    // With no base the document starts empty and unstarted, and only a snapshot can start it; a
    // change record arriving earlier ends the replay as not fitting.
    doc = base ? *base : TextLines();
    bool started = base != nullptr;
    for (const Record &rec : parsed.records) {
        if (rec.kind == Kind::Snapshot) {
            // Over an existing document a snapshot becomes one recorded step that can be undone.
            // As the starting point it has nothing before it, so no step is recorded.
            TextLines snap = linesOf(rec.put);
            if (started)
                history.record(doc, rec.at, snap, rec.then);
            doc = std::move(snap);
            started = true;
        } else {
            // from is tested first so that the subtractions cannot wrap. In a document of 10
            // lines, from 8 with count 3 fails, as only 2 lines remain there.
            if (!started || rec.from > doc.size() || rec.count > doc.size() - rec.from
                || doc.size() - rec.count + rec.put.size() > kMaxLines) {
                // The records applied so far stay in doc and history, and place and applied
                // describe the last one that fitted.
                out.fitted = false;
                break;
            }
            // Worked out from the journal alone, this is both the measure for the history's own
            // step and the result to use if that step does not match.
            TextLines expected = doc;
            expected.replace(rec.from, rec.count, linesOf(rec.put));
            // The history's own undo or redo, when it leads to the same lines; the journal's
            // lines otherwise.
            const bool done =
                (rec.kind == Kind::Undone && history.canUndo()
                 && stepLeadsTo(history, doc, expected, &EditHistory::undo, &EditHistory::redo))
                || (rec.kind == Kind::Redone && history.canRedo()
                    && stepLeadsTo(history, doc, expected, &EditHistory::redo, &EditHistory::undo));
            if (!done) {
                // Records the change as a new step while doc still holds the old lines, which the
                // history needs as the state before; only then does doc take the new ones.
                history.record(doc, rec.at, expected, rec.then);
                doc = std::move(expected);
            }
        }
        out.place = rec.then;
        ++out.applied;
    }
    return out;
}

} // namespace journal
