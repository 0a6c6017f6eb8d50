#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// How a file's lines end. A file made on this platform ends them with LF alone; one that
// holds any CR ends them with CR (an LF right after it is skipped, a bare LF is text), and a
// document is written back the way its file was.
enum class LineEnd { CrLf, Lf };

// How a save ends the lines it writes: each with the file's line end, the last one too
// unless the file's last line had none and the save keeps it so.
struct LineEnds {
    LineEnd style = LineEnd::CrLf;
    bool afterLast = true;

    LineEnds() = default;
    // Every line ended, the last one too.
    LineEnds(LineEnd s) : style(s) {} // NOLINT(google-explicit-constructor)
    LineEnds(LineEnd s, bool last) : style(s), afterLast(last) {}
    // The bytes that end a line.
    const char *bytes() const { return style == LineEnd::Lf ? "\n" : "\r\n"; }
};

// The lines of a document: the CP932 bytes of each line, without its line end.
//
// The bytes live in blocks that are never written again once a line points into them: the
// lines of a file are views of the very blocks the file was read into, and a line written
// later gets bytes of its own at the end of a block. A copy shares the blocks and copies only
// the views, so the list and the grid can keep a snapshot of the document for the price of
// its index, and a later change of the document never changes what the snapshot shows.
class TextLines {
public:
    // A block of bytes; used bytes are never changed, the room behind them may take more.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t used = 0;
        std::size_t capacity = 0;
    };
    // A block with room for capacity bytes, and kBlockPadding readable (not meaningful) bytes
    // behind them, padding so that a SIMD scan may load a few bytes past the end. Freed blocks of
    // the usual size are kept for the next load, so that reading a file does not fault in fresh
    // pages each time.
    static std::shared_ptr<Block> newBlock(std::size_t capacity);
    static constexpr std::size_t kBlockPadding = 320;
    // The size of the blocks a file is read into: four reads of 64 KB, and room for the part
    // of a line that the last read left unfinished.
    static constexpr std::size_t kFileBlock = 256 * 1024 + 1024;

    using const_iterator = std::vector<std::string_view>::const_iterator;
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    // One line of a document that may be changed: reads as the line's bytes, and an
    // assignment gives the line new bytes.
    class LineRef {
    public:
        LineRef(TextLines &lines, std::size_t i) : m_lines(lines), m_i(i) {}
        LineRef &operator=(std::string_view bytes)
        {
            m_lines.set(m_i, bytes);
            return *this;
        }
        LineRef &operator=(const LineRef &other) { return *this = other.view(); }
        std::string_view view() const { return m_lines.m_lines[m_i]; }
        operator std::string_view() const { return view(); }
        operator std::string() const { return std::string(view()); }
        std::size_t size() const { return view().size(); }
        bool empty() const { return view().empty(); }
        const char *data() const { return view().data(); }
        char operator[](std::size_t k) const { return view()[k]; }

        friend bool operator==(const LineRef &a, std::string_view b) { return a.view() == b; }
        friend std::ostream &operator<<(std::ostream &os, const LineRef &r)
        {
            return os << r.view();
        }

    private:
        TextLines &m_lines;
        std::size_t m_i;
    };

    TextLines() = default;
    TextLines(const std::vector<std::string> &lines);
    TextLines(std::initializer_list<std::string_view> lines);
    TextLines &operator=(const std::vector<std::string> &lines);
    TextLines &operator=(std::initializer_list<std::string_view> lines);

    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    std::string_view operator[](std::size_t i) const { return m_lines[i]; }
    LineRef operator[](std::size_t i) { return LineRef(*this, i); }
    std::string_view line(std::size_t i) const { return m_lines[i]; }
    std::string_view front() const { return m_lines.front(); }
    std::string_view back() const { return m_lines.back(); }
    const_iterator begin() const { return m_lines.begin(); }
    const_iterator end() const { return m_lines.end(); }

    void clear();
    void reserve(std::size_t lines) { m_lines.reserve(lines); }
    // Room for this many bytes of lines still to be written, in one block.
    void reserveBytes(std::size_t bytes);
    // Bytes of all lines.
    std::size_t byteCount() const;
    void push_back(std::string_view bytes);
    void set(std::size_t i, std::string_view bytes);
    // Inserts copies of lines before line at.
    void insert(std::size_t at, const std::vector<std::string> &lines);
    void erase(std::size_t i);
    // Appends the lines of other, sharing their bytes.
    void append(const TextLines &other);
    // Lines [from, from + count) as lines of their own, sharing their bytes (and keeping
    // every block these lines keep).
    TextLines slice(std::size_t from, std::size_t count) const;
    // Lines [from, from + count) replaced by the lines of with, sharing their bytes.
    void replace(std::size_t from, std::size_t count, const TextLines &with);
    // The same lines in another order, sharing their bytes: line k of the result is line
    // order[k] of these (every entry of order an index of a line).
    TextLines reordered(const std::vector<int> &order) const;

    // Appends a line whose bytes lie in block, which the lines keep from now on. block must
    // not be written again where the line lies.
    void appendIn(const std::shared_ptr<Block> &block, std::string_view bytes)
    {
        if (m_blocks.empty() || m_blocks.back() != block)
            keep(block);
        m_lines.push_back(bytes);
    }

    // Each of lines [at, at + count) that holds the same bytes as line otherAt + k of other
    // takes other's bytes instead of its own, so that equal lines are held once; the blocks
    // no line points into any more are let go. Gives the number of lines that took them.
    std::size_t shareEqualLines(std::size_t at, const TextLines &other, std::size_t otherAt,
                                std::size_t count);
    // Lets go of the blocks that no line points into (a slice keeps all of its whole's).
    void keepOnlyUsedBlocks();
    // The blocks these lines keep.
    const std::vector<std::shared_ptr<Block>> &blocks() const { return m_blocks; }

    // True when both hold the same lines, in the same order; lines that share their bytes
    // are not compared byte by byte.
    bool sameLinesAs(const TextLines &other) const;
    std::vector<std::string> toStrings() const;
    // Bytes of the blocks these lines keep, used by lines or not.
    std::size_t heldBytes() const { return m_blockBytes; }

    friend bool operator==(const TextLines &a, const TextLines &b) { return a.sameLinesAs(b); }
    friend bool operator==(const TextLines &a, const std::vector<std::string> &b);

private:
    std::string_view store(std::string_view bytes);
    void keep(const std::shared_ptr<Block> &block);
    void compactIfWasteful();

    std::vector<std::string_view> m_lines;
    // The blocks the lines point into; the last one takes the bytes of lines written later.
    std::vector<std::shared_ptr<Block>> m_blocks;
    std::size_t m_blockBytes = 0; // bytes held in m_blocks, used or not
};

// True when the two views show the same bytes; views of the same bytes are not compared.
inline bool sameBytes(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a.data() == b.data() || a == b);
}
