#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/edit_history.h"
#include "core/file_stamp.h"
#include "core/text_lines.h"

// The crash journal of a document: what it takes to rebuild the document after the program
// ended without saving it (killed, crashed, the power went).
//
// A journal is a magic string and then records, each framed as
//     u32 length | u32 CRC-32C of the length and the payload | payload (length bytes)
// little-endian, the payload's first byte naming its kind. The first record is the header:
// the document's file (its path, device, inode and the stamp its load took) and how its lines
// end. Every later record is a change as the undo history made it (a step recorded, undone or
// redone: the run of lines replaced, the lines put in their place, where the user stood
// before and after) or a snapshot (every line of the document). Records are only ever
// appended, so a journal cut short by a crash, or damaged, is read up to its last whole
// record: the checksum tells a record written in full from one that is not.
namespace journal {

inline constexpr std::string_view kMagic = "CELDOJNL\x01\n";

// CRC-32C (Castagnoli) of the bytes, continuing from crc.
std::uint32_t crc32c(const void *bytes, std::size_t size, std::uint32_t crc = 0);

// The document's file as the journal names it.
struct Header : FileStamp {
    std::string path;
    LineEnd lineEnd = LineEnd::CrLf;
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

struct Replay {
    std::size_t applied = 0; // records applied
    // Every record read was applied; false when one did not fit the document (and the
    // replay stopped before it).
    bool fitted = true;
    EditHistory::Place place; // where the user stood after the last change applied
};

// Rebuilds the document from base (the file's lines, or nullptr when the journal's snapshot
// is all there is to start from) and the records, giving history one step per change, so
// that undo leads back to base. Undo and redo records go through history's own undo and redo
// where they give the same lines, and become steps of their own where they do not (a change
// made before a snapshot). The document's lines are those the journal names, whatever
// history holds.
Replay replay(const Parsed &parsed, const TextLines *base, TextLines &doc, EditHistory &history);

} // namespace journal
