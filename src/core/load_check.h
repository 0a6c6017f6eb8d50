#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/byte_source.h"
#include "core/line_check.h"
#include "core/line_end_scan.h"
#include "core/messages.h"
#include "core/scan_cache.h"
#include "core/text_lines.h"

// Reads text lines by the CR rules of a text-mode read: a CR ends a line and an LF right
// after it is skipped, a bare LF is text, Ctrl+Z ends the file, a NUL cuts the rest of its line. A
// file whose first 64 KB hold LFs and no CR was made with LF line ends: there an LF ends a line,
// and a CR met later refuses the file as a line too long (what the CR rules make of it).
// Lines longer than the cap are reported as too long, without holding all their bytes.
//
// The bytes are read in pieces of 64 KB into blocks that the lines are views of, so that a
// document's lines need no bytes of their own.
class TextLineReader {
public:
    // cap is at most 255, the most bytes a line may have.
    explicit TextLineReader(ByteSource &src, std::size_t cap = kMaxLineBytes);
    // True when no further line can be read (end of the bytes, a Ctrl+Z, or a read error).
    bool atEnd();
    // Reads the next line; tooLong is set when it had more than cap bytes before any NUL
    // (line then holds the first cap + 1 bytes, and the rest of it is skipped only when
    // reading goes on, so a binary file without line ends is not read to its end just to
    // be refused). Returns false on a read error.
    bool readLine(std::string &line, bool &tooLong);
    // The same, with the line as a view of block(): valid as long as that block is kept.
    // At least 256 bytes from the line's start can be read, whatever its length. quick,
    // when given, gets the quick scan of the line (unless it is too long), found on the
    // same pass over its bytes that finds its end.
    bool readLine(std::string_view &line, bool &tooLong, QuickScan *quick = nullptr);
    const std::shared_ptr<TextLines::Block> &block() const { return m_block; }
    bool readFailed() const { return m_failed; }
    // True once a line held a NUL: the NUL and the rest of its line were dropped.
    bool nulDropped() const { return m_nulDropped; }
    // How the file's lines end; known once the first byte has been asked for.
    LineEnd lineEnd() const { return m_lineEndStyle; }
    // False when the last line read ended with the bytes, without a line end.
    bool lastLineEnded() const { return m_lastLineEnded; }
    // After atEnd(): true when bytes lie behind a Ctrl+Z that ended the file (they are not
    // part of the document). Reads at most one more piece.
    bool bytesBehindEnd();

private:
    // Reads until n bytes from m_pos are at hand or the bytes end; bytes from m_hold on are
    // kept (moved to a new block when this one is full).
    void need(std::size_t n)
    {
        if (m_len - m_pos < n)
            readMore(n);
    }
    void readMore(std::size_t n);
    void decideLineEnds();
    // Reads once, at most most bytes.
    bool fill(std::size_t most);
    void skipTo(std::size_t keptEnd);
    void skipRestOfLine();

    ByteSource &m_src;
    std::size_t m_cap;
    LineEndScan m_lineEnd;
    LineEnd m_lineEndStyle = LineEnd::CrLf;
    char m_lineEndByte = 13;
    std::shared_ptr<TextLines::Block> m_block;
    char *m_buf = nullptr;
    std::size_t m_pos = 0;  // next byte to read
    std::size_t m_len = 0;  // bytes at hand
    std::size_t m_hold = 0; // first byte that must survive a move to a new block
    bool m_eof = false;
    bool m_failed = false;
    bool m_skipRest = false; // the last line was too long and its rest is still unread
    bool m_nulDropped = false;
    bool m_lastLineEnded = true;
};

// How a load meets a faulty line (the documented reading modes A and B): StopAtFirstFault
// ends the load at the first line the check refuses, ReadToEnd reports it and reads on.
enum class ReadingMode { StopAtFirstFault, ReadToEnd };

enum class LoadOutcome { Success, CheckFailed, ReadError };

// Where one reader differs from the others: the merge window takes the other file's last
// item of a line at any length, so it skips that item's 128-byte test.
struct LoadOptions {
    bool testLastItemLength = true;
};

// Reads a whole file line by line with the line check, the item length test, the limits of
// 255 bytes a line and 10000 lines, and the header item-count question, appending accepted
// lines to target. On ReadError the caller keeps its old document.
LoadOutcome loadCheck(ByteSource &src, TextLines &target, ReadingMode mode, Messages &msgs,
                      const LoadOptions &options = {});

// What a load of the document keeps beside its lines.
struct LoadRecord {
    // Bytes of the file that the document cannot hold were dropped by the reading rules (a
    // NUL and the rest of its line, anything behind a Ctrl+Z): an overwrite would lose them.
    bool bytesDropped = false;
    // The scan of every line appended to target, in order, for the first grid fill.
    LineScanCache scans;
    // How the file's lines ended: a save writes them the same way.
    LineEnd lineEnd = LineEnd::CrLf;
    // The file's last line had no line end (the bytes ended inside it): a save that leaves
    // that line last and unchanged writes it without one. lastLine holds its bytes then.
    bool lastLineEnded = true;
    std::string lastLine;
};

// The same load, keeping its record.
LoadOutcome loadCheck(ByteSource &src, TextLines &target, ReadingMode mode, Messages &msgs,
                      LoadRecord &record, const LoadOptions &options = {});
