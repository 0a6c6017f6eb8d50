#include "core/line_order.h"

#include <cstdint>

#include "core/line_rules.h"

namespace {

const char *const kLineCountFull = "   ファイルの行数は最大で１００００行です。           ";

bool full(const std::vector<std::string> &work)
{
    return work.size() + 1 > kMaxLines;
}

// Where a new line goes, and where the line that was selected stands afterwards.
void insertBeside(std::vector<std::string> &work, int &s, Side side, std::string text,
                  ListEdits &edits)
{
    if (side == Side::Before) {
        entryInsert(work, s, std::move(text), edits);
        ++s;
    } else {
        entryInsert(work, s + 1, std::move(text), edits);
    }
}

} // namespace

void warnLineCountFull(Messages &msgs)
{
    msgs.show(MsgKind::Warning, kLineCountFull, MsgButtons::Abort);
}

bool lineCut(std::vector<std::string> &work, int &s, std::string &buffer, ListEdits &edits)
{
    if (work.size() < 2 || !entrySelected(work, s))
        return false;
    buffer = work[static_cast<std::size_t>(s)];
    return entryDelete(work, s, edits);
}

bool lineCopy(const std::vector<std::string> &work, int s, std::string &buffer)
{
    if (!entrySelected(work, s))
        return false;
    buffer = work[static_cast<std::size_t>(s)];
    return true;
}

bool linePaste(std::vector<std::string> &work, int &s, Side side, const std::string &buffer,
               Messages &msgs, ListEdits &edits)
{
    if (!entrySelected(work, s))
        return false;
    if (full(work)) {
        warnLineCountFull(msgs);
        return false;
    }
    insertBeside(work, s, side, buffer, edits);
    return true;
}

std::string emptyLineLike(const LineScan &scan)
{
    if (scan.widths.empty())
        return "@";
    return std::string(scan.widths.size(), ',');
}

bool lineAdd(std::vector<std::string> &work, int &s, Side side, Messages &msgs, ListEdits &edits)
{
    if (!entrySelected(work, s))
        return false;
    if (full(work)) {
        warnLineCountFull(msgs);
        return false;
    }
    const LineScan scan = lineCheck(work[static_cast<std::size_t>(s)], s, msgs);
    if (!scan.ok)
        return false;
    insertBeside(work, s, side, emptyLineLike(scan), edits);
    return true;
}

bool lineOrderSave(const std::vector<std::string> &work, int s, DocumentState &st, Messages &msgs)
{
    // The list is empty only when the document was: there is nothing to put back.
    if (work.empty())
        return false;
    if (work.size() > kMaxLines) {
        warnLineCountFull(msgs);
        return false;
    }
    // Lines added or pasted are held to the load check's rules like every line of the file.
    if (!everyLineAccepted(work, msgs, st.LineEnds))
        return false;
    st.FileLines = work;
    st.CurrentRow = static_cast<std::int16_t>(entrySelected(work, s) ? s : -1);
    st.Changed = true;
    return true;
}

void lineOrderCancel(int s, DocumentState &st)
{
    if (s >= 0 && s <= st.CurrentRow)
        st.CurrentRow = static_cast<std::int16_t>(s);
}
