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

    Step s{head,
           before.slice(head, before.size() - head - tail),
           after.slice(head, after.size() - head - tail),
           at,
           then,
           lossNote};
    // Equal lines are held once: a line the change left as it was inside the run, a line
    // that a change back gives again (the one before it replaced it), and a line the step
    // before already gave its own bytes to.
    shareWhereEqual(s.inserted, head, s.removed, head);
    if (m_done > 0) {
        const Step &prev = m_steps[m_done - 1];
        shareWhereEqual(s.inserted, head, prev.removed, prev.from);
        shareWhereEqual(s.removed, head, prev.inserted, prev.from);
    }
    // A slice keeps every block of its document; a step only those its lines lie in.
    s.removed.keepOnlyUsedBlocks();
    s.inserted.keepOnlyUsedBlocks();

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
    return true;
}

std::size_t EditHistory::measureHeld(const TextLines &doc) const
{
    // Each block once, without allocating: the steps keep a few blocks each.
    std::size_t bytes = 0;
    const TextLines none;
    const TextLines &saved = m_savedLines ? *m_savedLines : none;
    for (const std::shared_ptr<TextLines::Block> &b : saved.blocks()) {
        if (!holds(doc, b.get()))
            bytes += b->capacity;
    }
    for (std::size_t k = 0; k < m_steps.size(); ++k) {
        for (const TextLines *run : {&m_steps[k].removed, &m_steps[k].inserted}) {
            for (const std::shared_ptr<TextLines::Block> &b : run->blocks()) {
                bool counted = holds(doc, b.get()) || holds(saved, b.get());
                for (std::size_t j = 0; j <= k && !counted; ++j) {
                    const TextLines *earlier[] = {&m_steps[j].removed, &m_steps[j].inserted};
                    for (const TextLines *e : earlier) {
                        if (counted || (j == k && e == run))
                            break;
                        counted = holds(*e, b.get());
                    }
                }
                if (!counted) {
                    bool twice = false;
                    for (const std::shared_ptr<TextLines::Block> &c : run->blocks()) {
                        if (&c == &b)
                            break;
                        twice = twice || c == b;
                    }
                    if (!twice)
                        bytes += b->capacity;
                }
            }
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
    doc.replace(s.from, s.inserted.size(), s.removed);
    --m_done;
    settle(doc);
    return s.at;
}

EditHistory::Place EditHistory::redo(TextLines &doc)
{
    if (!canRedo())
        return {};
    leaveSaved(doc);
    const Step &s = m_steps[m_done];
    doc.replace(s.from, s.removed.size(), s.inserted);
    ++m_done;
    settle(doc);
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
