#include "core/edit_history.h"

#include <algorithm>
#include <new>

namespace {

// The lines of run (line runFrom of its document onwards) that hold the same bytes as the
// line at the same place in other (line otherFrom onwards) take other's bytes.
void shareWhereEqual(TextLines &run, std::size_t runFrom, const TextLines &other,
                     std::size_t otherFrom)
{
    const std::size_t lo = std::max(runFrom, otherFrom);
    const std::size_t hi = std::min(runFrom + run.size(), otherFrom + other.size());
    if (lo < hi)
        run.shareEqualLines(lo - runFrom, other, lo - otherFrom, hi - lo);
}

// Whether both hold the very same views, line for line.
bool sameViews(const TextLines &a, const TextLines &b)
{
    if (&a == &b)
        return true;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].data() != b[i].data() || a[i].size() != b[i].size())
            return false;
    return true;
}

bool holds(const TextLines &lines, const TextLines::Block *b)
{
    for (const std::shared_ptr<TextLines::Block> &mine : lines.blocks())
        if (mine.get() == b)
            return true;
    return false;
}

} // namespace

void EditHistory::reset()
{
    m_steps.clear();
    m_done = 0;
    m_saved = 0;
    m_savedLines.reset();
    m_matchesSaved = true;
    m_heldBytes = 0;
}

void EditHistory::leaveSaved(const TextLines &doc)
{
    if (m_savedLines || m_saved != static_cast<std::ptrdiff_t>(m_done))
        return;
    try {
        TextLines saved = doc;
        saved.keepOnlyUsedBlocks();
        m_savedLines = std::move(saved);
    } catch (const std::bad_alloc &) {
        // Only the steps tell the saved point then.
    }
}

bool EditHistory::record(const TextLines &before, Place at, const TextLines &after, Place then,
                         const std::string &lossNote)
{
    // The lines a change left alone are mostly the same views, so the comparison rarely
    // looks at a byte.
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && sameBytes(before[head], after[head]))
        ++head;
    if (head == before.size() && head == after.size())
        return false;
    std::size_t tail = 0;
    while (tail < shorter - head
           && sameBytes(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;

    auto removed = std::make_shared<TextLines>(before.slice(head, before.size() - head - tail));
    auto inserted = std::make_shared<TextLines>(after.slice(head, after.size() - head - tail));
    // Equal lines are held once: a line the change left as it was inside the run, a line
    // that a change back gives again (the one before it replaced it), and a line the step
    // before already gave its own bytes to.
    shareWhereEqual(*inserted, head, *removed, head);
    const Step *prev = m_done > 0 ? &m_steps[m_done - 1] : nullptr;
    if (prev) {
        shareWhereEqual(*inserted, head, *prev->removed, prev->from);
        shareWhereEqual(*removed, head, *prev->inserted, prev->from);
    }
    // A slice keeps every block of its document; a step only those its lines lie in.
    removed->keepOnlyUsedBlocks();
    inserted->keepOnlyUsedBlocks();
    Step s{head, std::move(removed), std::move(inserted), at, then, lossNote};
    if (prev && prev->from == head) {
        for (const std::shared_ptr<const TextLines> &run : {prev->removed, prev->inserted}) {
            if (sameViews(*s.removed, *run))
                s.removed = run;
            if (sameViews(*s.inserted, *run))
                s.inserted = run;
        }
    }

    leaveSaved(before);
    // From here on nothing allocates but the room reserved now.
    m_steps.reserve(m_done + 1);
    if (m_saved > static_cast<std::ptrdiff_t>(m_done))
        m_saved = -1; // the saved state lay among the steps undone, which go now
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
    m_steps.push_back(std::move(s));
    ++m_done;
    keepWithinBudget(after);
    settle(after);
    const Step &added = m_steps.back();
    tell(Change::Kind::Recorded, added.from, added.removed->size(), *added.inserted, at, then);
    return true;
}

std::size_t EditHistory::measureHeld(const TextLines &doc) const
{
    // Each run and each block once, without allocating: the steps keep a few blocks each.
    const std::size_t runs = 2 * m_steps.size();
    const auto run = [this](std::size_t p) -> const TextLines & {
        const Step &s = m_steps[p / 2];
        return p % 2 == 0 ? *s.removed : *s.inserted;
    };
    const TextLines none;
    const TextLines &saved = m_savedLines ? *m_savedLines : none;
    std::size_t bytes = saved.size() * sizeof(std::string_view);
    for (const std::shared_ptr<TextLines::Block> &b : saved.blocks())
        if (!holds(doc, b.get()))
            bytes += b->capacity;
    for (std::size_t p = 0; p < runs; ++p) {
        const TextLines &r = run(p);
        bool seen = false;
        for (std::size_t q = 0; q < p && !seen; ++q)
            seen = &run(q) == &r;
        if (seen)
            continue;
        bytes += r.size() * sizeof(std::string_view);
        const std::vector<std::shared_ptr<TextLines::Block>> &blocks = r.blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const TextLines::Block *b = blocks[i].get();
            bool counted = holds(doc, b) || holds(saved, b);
            for (std::size_t q = 0; q < p && !counted; ++q)
                counted = holds(run(q), b);
            for (std::size_t j = 0; j < i && !counted; ++j)
                counted = blocks[j].get() == b;
            if (!counted)
                bytes += b->capacity;
        }
    }
    return bytes;
}

void EditHistory::keepWithinBudget(const TextLines &doc)
{
    m_heldBytes = measureHeld(doc);
    // The newest step stays whatever it holds: the document's limits keep it far below the
    // budget.
    while (m_steps.size() > 1 && (m_steps.size() > m_maxSteps || m_heldBytes > m_maxBytes)) {
        m_steps.erase(m_steps.begin());
        --m_done;
        if (m_saved >= 0)
            --m_saved; // -1 when the saved state went with the step
        m_heldBytes = measureHeld(doc);
    }
}

bool EditHistory::sameAsSaved(const TextLines &doc) const
{
    if (m_saved >= 0 && static_cast<std::size_t>(m_saved) == m_done)
        return true;
    if (!m_savedLines || m_savedLines->size() != doc.size())
        return false;
    // Lines no step touched since the save are the very views it had: only the runs the
    // steps changed are read.
    for (std::size_t i = 0; i < doc.size(); ++i)
        if (!sameBytes(doc[i], (*m_savedLines)[i]))
            return false;
    return true;
}

void EditHistory::settle(const TextLines &doc)
{
    try {
        m_matchesSaved = sameAsSaved(doc);
    } catch (const std::bad_alloc &) {
        m_matchesSaved = false; // what cannot be compared counts as changed
    }
}

EditHistory::Place EditHistory::undo(TextLines &doc)
{
    if (!canUndo())
        return {};
    leaveSaved(doc);
    const Step &s = m_steps[m_done - 1];
    doc.replace(s.from, s.inserted->size(), *s.removed);
    --m_done;
    settle(doc);
    tell(Change::Kind::Undone, s.from, s.inserted->size(), *s.removed, s.then, s.at);
    return s.at;
}

EditHistory::Place EditHistory::redo(TextLines &doc)
{
    if (!canRedo())
        return {};
    leaveSaved(doc);
    const Step &s = m_steps[m_done];
    doc.replace(s.from, s.removed->size(), *s.inserted);
    ++m_done;
    settle(doc);
    tell(Change::Kind::Redone, s.from, s.removed->size(), *s.inserted, s.at, s.then);
    return s.then;
}

void EditHistory::markSaved()
{
    m_saved = static_cast<std::ptrdiff_t>(m_done);
    m_savedLines.reset();
    m_matchesSaved = true;
    // The steps undone keep theirs: a redo brings their lines back into the document.
    for (std::size_t k = 0; k < m_done; ++k)
        m_steps[k].lossNote.clear();
}

const std::string &EditHistory::lossNote() const
{
    static const std::string none;
    for (std::size_t k = m_done; k > 0; --k)
        if (!m_steps[k - 1].lossNote.empty())
            return m_steps[k - 1].lossNote;
    return none;
}
