#include "core/text_lines.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>

namespace {

// Lines written one by one go into blocks of this size, or of their own size when larger.
constexpr std::size_t kOwnBlock = std::size_t{64} * 1024;
// A few blocks of the size a file is read into are kept when freed.
constexpr std::size_t kPooledBlock = TextLines::kFileBlock;
constexpr std::size_t kPoolBlocks = 12;

struct Pool {
    std::mutex lock;
    std::vector<std::unique_ptr<char[]>> free;
};

Pool &pool()
{
    // Left for the end of the process: blocks may still be freed while statics go away.
    static Pool *p = new Pool;
    return *p;
}

void giveBack(TextLines::Block *b)
{
    if (b->capacity == kPooledBlock) {
        Pool &p = pool();
        const std::lock_guard<std::mutex> guard(p.lock);
        if (p.free.size() < kPoolBlocks)
            p.free.push_back(std::move(b->bytes));
    }
    delete b;
}

} // namespace

std::shared_ptr<TextLines::Block> TextLines::newBlock(std::size_t capacity)
{
    std::unique_ptr<char[]> bytes;
    if (capacity == kPooledBlock) {
        Pool &p = pool();
        const std::lock_guard<std::mutex> guard(p.lock);
        if (!p.free.empty()) {
            bytes = std::move(p.free.back());
            p.free.pop_back();
        }
    }
    if (!bytes)
        bytes.reset(new char[capacity + kBlockPadding]);
    std::shared_ptr<Block> block(new Block, giveBack);
    block->bytes = std::move(bytes);
    block->capacity = capacity;
    return block;
}

TextLines::TextLines(const std::vector<std::string> &lines)
{
    *this = lines;
}

TextLines::TextLines(std::initializer_list<std::string_view> lines)
{
    *this = lines;
}

TextLines &TextLines::operator=(const std::vector<std::string> &lines)
{
    // Built aside first: lines may be a copy of this very document. A line the same as the
    // one at its place keeps its bytes, so that what a window hands back unchanged is still
    // the very bytes it was (and the next comparison of the two need not look at them).
    TextLines next;
    std::vector<char> same(lines.size(), 0);
    bool kept = false;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < m_lines.size() && m_lines[i] == std::string_view(lines[i]))
            same[i] = kept = true;
        else
            bytes += lines[i].size();
    }
    if (kept) {
        next.m_blocks = m_blocks;
        next.m_blockBytes = m_blockBytes;
    }
    if (bytes > 0)
        next.keep(newBlock(bytes < kOwnBlock ? kOwnBlock : bytes));
    next.m_lines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        next.m_lines.push_back(same[i] ? m_lines[i] : next.store(lines[i]));
    next.compactIfWasteful();
    *this = std::move(next);
    return *this;
}

TextLines &TextLines::operator=(std::initializer_list<std::string_view> lines)
{
    TextLines next;
    for (std::string_view l : lines)
        next.push_back(l);
    *this = std::move(next);
    return *this;
}

void TextLines::clear()
{
    m_lines.clear();
    m_blocks.clear();
    m_blockBytes = 0;
}

void TextLines::reserveBytes(std::size_t bytes)
{
    const Block *last = m_blocks.empty() ? nullptr : m_blocks.back().get();
    if (bytes > 0 && (!last || last->capacity - last->used < bytes))
        keep(newBlock(bytes > kOwnBlock ? bytes : kOwnBlock));
}

std::size_t TextLines::byteCount() const
{
    std::size_t bytes = 0;
    for (std::string_view l : m_lines)
        bytes += l.size();
    return bytes;
}

void TextLines::keep(const std::shared_ptr<Block> &block)
{
    if (!m_blocks.empty() && m_blocks.back() == block)
        return;
    m_blocks.push_back(block);
    m_blockBytes += block->capacity;
}

std::string_view TextLines::store(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    Block *last = m_blocks.empty() ? nullptr : m_blocks.back().get();
    if (!last || last->capacity - last->used < bytes.size()) {
        keep(newBlock(bytes.size() > kOwnBlock ? bytes.size() : kOwnBlock));
        last = m_blocks.back().get();
    }
    char *at = last->bytes.get() + last->used;
    std::memcpy(at, bytes.data(), bytes.size());
    last->used += bytes.size();
    return std::string_view(at, bytes.size());
}

void TextLines::compactIfWasteful()
{
    // Many single edits leave the old bytes of their lines behind: when most of what the
    // blocks hold is no line any more, the lines move into one block of their own.
    if (m_blockBytes < std::size_t{4} * 1024 * 1024)
        return;
    std::size_t live = 0;
    for (std::string_view l : m_lines)
        live += l.size();
    if (m_blockBytes < 3 * live)
        return;
    try {
        TextLines next;
        if (live > 0)
            next.keep(newBlock(live));
        next.m_lines.reserve(m_lines.size());
        for (std::string_view l : m_lines)
            next.m_lines.push_back(next.store(l));
        *this = std::move(next);
    } catch (const std::bad_alloc &) {
        // Only a saving of memory: without the memory for it the lines stay where they are.
    }
}

void TextLines::push_back(std::string_view bytes)
{
    // Stored before the index may move: bytes may be one of these very lines.
    const std::string_view stored = store(bytes);
    m_lines.push_back(stored);
    compactIfWasteful();
}

void TextLines::set(std::size_t i, std::string_view bytes)
{
    const std::string_view stored = store(bytes);
    m_lines[i] = stored;
    compactIfWasteful();
}

void TextLines::insert(std::size_t at, const std::vector<std::string> &lines)
{
    std::vector<std::string_view> stored;
    stored.reserve(lines.size());
    for (const std::string &l : lines)
        stored.push_back(store(l));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), stored.begin(), stored.end());
    compactIfWasteful();
}

void TextLines::erase(std::size_t i)
{
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
}

void TextLines::append(const TextLines &other)
{
    if (&other == this) {
        // The copy is needed: appending to itself would read lines while they move.
        const TextLines copy = other; // NOLINT(performance-unnecessary-copy-initialization)
        append(copy);
        return;
    }
    for (const std::shared_ptr<Block> &b : other.m_blocks) {
        m_blocks.push_back(b);
        m_blockBytes += b->capacity;
    }
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
}

TextLines TextLines::slice(std::size_t from, std::size_t count) const
{
    TextLines part;
    if (count == 0)
        return part;
    part.m_blocks = m_blocks;
    part.m_blockBytes = m_blockBytes;
    part.m_lines.assign(m_lines.begin() + static_cast<std::ptrdiff_t>(from),
                        m_lines.begin() + static_cast<std::ptrdiff_t>(from + count));
    return part;
}

TextLines TextLines::reordered(const std::vector<int> &order) const
{
    TextLines out;
    out.m_blocks = m_blocks;
    out.m_blockBytes = m_blockBytes;
    out.m_lines.reserve(order.size());
    for (const int i : order)
        out.m_lines.push_back(m_lines[static_cast<std::size_t>(i)]);
    return out;
}

void TextLines::replace(std::size_t from, std::size_t count, const TextLines &with)
{
    if (&with == this) {
        // The copy is needed: replacing with itself would read lines while they move.
        const TextLines copy = with; // NOLINT(performance-unnecessary-copy-initialization)
        replace(from, count, copy);
        return;
    }
    if (from == 0 && count == m_lines.size()) {
        // Nothing of the old lines stays: neither do their blocks. Copied aside first, so
        // that a failed allocation leaves the lines as they were.
        TextLines copy = with;
        *this = std::move(copy);
        return;
    }
    // Built aside, so that a failed allocation leaves the lines as they were.
    std::vector<std::string_view> lines;
    lines.reserve(m_lines.size() - count + with.m_lines.size());
    const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(from);
    lines.insert(lines.end(), m_lines.begin(), at);
    lines.insert(lines.end(), with.m_lines.begin(), with.m_lines.end());
    lines.insert(lines.end(), at + static_cast<std::ptrdiff_t>(count), m_lines.end());
    // Each block once, so that the bytes held are counted as they are. The blocks a change
    // and its undo swap back and forth are mostly the same few.
    std::vector<std::shared_ptr<Block>> blocks = m_blocks;
    std::size_t blockBytes = m_blockBytes;
    for (const std::shared_ptr<Block> &b : with.m_blocks) {
        if (std::find(m_blocks.begin(), m_blocks.end(), b) == m_blocks.end()) {
            blocks.push_back(b);
            blockBytes += b->capacity;
        }
    }
    m_lines.swap(lines);
    m_blocks.swap(blocks);
    m_blockBytes = blockBytes;
}

std::size_t TextLines::shareEqualLines(std::size_t at, const TextLines &other, std::size_t otherAt,
                                       std::size_t count)
{
    std::size_t shared = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::string_view &mine = m_lines[at + k];
        const std::string_view theirs = other.m_lines[otherAt + k];
        if (!mine.empty() && mine.data() != theirs.data() && mine == theirs) {
            mine = theirs;
            ++shared;
        }
    }
    if (shared == 0)
        return 0;
    std::vector<std::shared_ptr<Block>> blocks = m_blocks;
    for (const std::shared_ptr<Block> &b : other.m_blocks)
        if (std::find(m_blocks.begin(), m_blocks.end(), b) == m_blocks.end())
            blocks.push_back(b);
    m_blocks.swap(blocks);
    keepOnlyUsedBlocks();
    return shared;
}

void TextLines::keepOnlyUsedBlocks()
{
    if (m_blocks.empty())
        return;
    // The blocks by where their bytes lie, each line's found by a binary search.
    std::vector<std::size_t> order(m_blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto start = [this](std::size_t i) { return m_blocks[i]->bytes.get(); };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::less<const char *>()(start(a), start(b));
    });
    std::vector<char> used(m_blocks.size(), 0);
    for (std::string_view l : m_lines) {
        if (l.empty())
            continue;
        auto it = std::upper_bound(
            order.begin(), order.end(), l.data(),
            [&](const char *p, std::size_t i) { return std::less<const char *>()(p, start(i)); });
        if (it == order.begin())
            continue;
        const std::size_t i = *--it;
        if (std::less<const char *>()(l.data(), start(i) + m_blocks[i]->capacity))
            used[i] = 1;
    }
    std::vector<std::shared_ptr<Block>> kept;
    std::size_t bytes = 0;
    kept.reserve(m_blocks.size());
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (used[i]) {
            bytes += m_blocks[i]->capacity;
            kept.push_back(m_blocks[i]);
        }
    }
    m_blocks.swap(kept);
    m_blockBytes = bytes;
}

bool TextLines::sameLinesAs(const TextLines &other) const
{
    if (other.size() != size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (!sameBytes(m_lines[i], other.m_lines[i]))
            return false;
    return true;
}

std::vector<std::string> TextLines::toStrings() const
{
    std::vector<std::string> out;
    out.reserve(m_lines.size());
    for (std::string_view l : m_lines)
        out.emplace_back(l);
    return out;
}

bool operator==(const TextLines &a, const std::vector<std::string> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
