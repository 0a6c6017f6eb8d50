#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/edit_history.h"
#include "core/file_stamp.h"
#include "core/line_rules.h"
#include "core/text_lines.h"

// The crash journal of a document: what it takes to rebuild the document after the program
// ended without saving it (killed, crashed, the power went).
//
// A journal is a magic string and then records, each framed as
//     u32 length | u32 CRC-32C of the length and the payload | payload (length bytes)
// little-endian, the payload's first byte naming its kind. The first record is the header:
// the document's file (its path, device, inode and the stamp its load took), how its lines
// end, and the size and CRC-64 of the bytes the journal's changes start from (journals of
// earlier versions of the program end their header before those). Every later record is a change as
// the undo history made it (a step recorded, undone or redone: the run of lines replaced, the lines
// put in their place, where the user stood before and after) or a snapshot (every line of the
// document). Records are only ever appended, so a journal cut short by a crash, or damaged, is read
// up to its last whole record: the checksum tells a record written in full from one that is not.
namespace journal {

inline constexpr std::string_view kMagic = "CELDOJNL\x01\n";

// CRC-32C (Castagnoli) of the bytes, continuing from crc.
std::uint32_t crc32c(const void *bytes, std::size_t size, std::uint32_t crc = 0);
// CRC-64 (the reflected ECMA-182 polynomial, as in xz) of the bytes, continuing from crc.
std::uint64_t crc64(const void *bytes, std::size_t size, std::uint64_t crc = 0);

// What a file holds, told apart from any other content by its size and its CRC-64: a touch,
// a change of mode, a new link or the same bytes written again leave it as it was.
struct Content {
    std::int64_t size = -1; // -1: not known (a journal of an earlier version)
    std::uint64_t crc = 0;
    bool known() const { return size >= 0; }
    friend bool operator==(const Content &, const Content &) = default;
};

// The bytes a save of lines writes (each line followed by its end, the last one without it
// when ends say so), summed line by line without being put together.
Content contentOf(const TextLines &lines, LineEnds ends);

// The document's file as the journal names it.
struct Header : FileStamp {
    std::string path;
    LineEnd lineEnd = LineEnd::CrLf;
    // What the file held when the journal started: what its changes are to be replayed on.
    Content content;
    // The file's stamp, its path aside.
    bool sameStamp(const FileStamp &o) const { return FileStamp::operator==(o); }
};

enum class Kind : std::uint8_t {
    Header = 'H',
    Recorded = 'S',
    Undone = 'U',
    Redone = 'R',
    Snapshot = 'P',
};

// The start of a journal: the magic string and the header record.
void appendHeader(std::string &out, const Header &header);
// One change: lines [from, from + count) of the document replaced by put.
void appendChange(std::string &out, Kind kind, std::size_t from, std::size_t count,
                  const TextLines &put, EditHistory::Place at, EditHistory::Place then);
void appendChange(std::string &out, const EditHistory::Change &change);
// The whole document as it stands, the user at place.
void appendSnapshot(std::string &out, const TextLines &doc, EditHistory::Place place);

// One record read back; lines point into the bytes the journal was read from.
struct Record {
    Kind kind = Kind::Recorded;
    std::size_t from = 0;
    std::size_t count = 0;
    std::vector<std::string_view> put; // the snapshot's lines, for a snapshot
    EditHistory::Place at;
    EditHistory::Place then;
    std::size_t end = 0; // where the record ends in the journal's bytes
};

struct Parsed {
    bool valid = false; // the magic and a whole header were there
    Header header;
    std::vector<Record> records;
    // Bytes from the start up to the end of the last whole record, and where the records
    // after the header begin.
    std::size_t wholeBytes = 0;
    std::size_t recordsStart = 0;
    // Something followed the last whole record: cut short, or failing its checksum.
    bool cut = false;
    bool startsWithSnapshot() const
    {
        return !records.empty() && records.front().kind == Kind::Snapshot;
    }
};

Parsed parse(std::string_view bytes);

// A line of a record that the load check would refuse: where the record puts it in the
// document (from 0) and what is wrong with it.
struct RefusedLine {
    long line = 0;
    LineVerdict verdict;
};

// The first line of the records that breaks the line rules every command keeps (too long,
// a line end or control character inside, too many commas, quotes or items, an item too
// long), judged for the line ends of the journal's file; nothing when every line passes.
// The program never writes such a line: a journal that holds one is none of its own.
std::optional<RefusedLine> refusedLine(const Parsed &parsed);

struct Replay {
    std::size_t applied = 0; // records applied
    // Every record read was applied; false when one did not fit the document (and the
    // replay stopped before it).
    bool fitted = true;
    EditHistory::Place place; // where the user stood after the last change applied
    // A line that breaks the line rules (see refusedLine): nothing was applied, and doc and
    // history are as they were.
    std::optional<RefusedLine> refused;
};

// Whether a replay starts the history anew at base or adds its steps to the history as it
// stands (a second journal replayed on what the first gave).
enum class HistoryStart { Fresh, Continued };

// Rebuilds the document from base (the file's lines, or nullptr when the journal's snapshot
// is all there is to start from) and the records, giving history one step per change, so
// that undo leads back to base. Undo and redo records go through history's own undo and redo
// where they give the same lines, and become steps of their own where they do not (a change
// made before a snapshot). The document's lines are those the journal names, whatever
// history holds. A journal holding a line that breaks the line rules is not replayed at all.
Replay replay(const Parsed &parsed, const TextLines *base, TextLines &doc, EditHistory &history,
              HistoryStart start = HistoryStart::Fresh);

} // namespace journal
