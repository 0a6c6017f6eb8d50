#include "core/edit_history.h"

#include <algorithm>

void EditHistory::reset()
{
    m_steps.clear();
    m_done = 0;
    m_saved = 0;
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

    if (m_saved > static_cast<std::ptrdiff_t>(m_done))
        m_saved = -1; // the saved state lay among the steps undone, which go now
    m_steps.resize(m_done);
    m_steps.push_back(Step{head, before.slice(head, before.size() - head - tail),
                           after.slice(head, after.size() - head - tail), at, then, lossNote});
    ++m_done;
    return true;
}

EditHistory::Place EditHistory::undo(TextLines &doc)
{
    if (!canUndo())
        return {};
    const Step &s = m_steps[--m_done];
    doc.replace(s.from, s.inserted.size(), s.removed);
    return s.at;
}

EditHistory::Place EditHistory::redo(TextLines &doc)
{
    if (!canRedo())
        return {};
    const Step &s = m_steps[m_done++];
    doc.replace(s.from, s.removed.size(), s.inserted);
    return s.then;
}

void EditHistory::markSaved()
{
    m_saved = static_cast<std::ptrdiff_t>(m_done);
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
