#include "core/line_order.h"

#include <algorithm>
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

bool blockSelected(const std::vector<std::string> &work, LineBlock b)
{
    return b.first <= b.last && entrySelected(work, b.first) && entrySelected(work, b.last);
}

bool blockCopy(const std::vector<std::string> &work, LineBlock b, std::vector<std::string> &buffer)
{
    if (!blockSelected(work, b))
        return false;
    buffer.assign(work.begin() + b.first, work.begin() + b.last + 1);
    return true;
}

bool blockDelete(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    if (!blockSelected(work, b) || static_cast<std::size_t>(b.size()) >= work.size())
        return false;
    edits.beginRemoveBlock(b.first, b.last);
    work.erase(work.begin() + b.first, work.begin() + b.last + 1);
    edits.endRemove();
    const int left = static_cast<int>(work.size());
    const int s = b.first < left ? b.first : left - 1;
    b = LineBlock{s, s};
    return true;
}

bool blockCut(std::vector<std::string> &work, LineBlock &b, std::vector<std::string> &buffer,
              ListEdits &edits)
{
    if (!blockSelected(work, b) || static_cast<std::size_t>(b.size()) >= work.size())
        return false;
    blockCopy(work, b, buffer);
    return blockDelete(work, b, edits);
}

bool blockPaste(std::vector<std::string> &work, LineBlock &b, Side side,
                const std::vector<std::string> &buffer, Messages &msgs, ListEdits &edits)
{
    if (!blockSelected(work, b) || buffer.empty())
        return false;
    if (work.size() + buffer.size() > kMaxLines) {
        warnLineCountFull(msgs);
        return false;
    }
    const int n = static_cast<int>(buffer.size());
    const int at = side == Side::Before ? b.first : b.last + 1;
    edits.beginInsertBlock(at, at + n - 1);
    work.insert(work.begin() + at, buffer.begin(), buffer.end());
    edits.endInsert();
    if (side == Side::Before) {
        b.first += n;
        b.last += n;
    }
    return true;
}

bool blockUp(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    if (!blockSelected(work, b) || b.first <= 0)
        return false;
    // The line above goes behind the block: a rotation of the rows first - 1 .. last.
    std::rotate(work.begin() + b.first - 1, work.begin() + b.first, work.begin() + b.last + 1);
    edits.changed(b.first - 1, b.last);
    --b.first;
    --b.last;
    return true;
}

bool blockDown(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    if (!blockSelected(work, b) || b.last >= static_cast<int>(work.size()) - 1)
        return false;
    std::rotate(work.begin() + b.first, work.begin() + b.last + 1, work.begin() + b.last + 2);
    edits.changed(b.first, b.last + 1);
    ++b.first;
    ++b.last;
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
