/*
 * Carries out the line order editor's commands on a working list of lines, and hands that list to
 * the document only on save. Each command tests its selection and limits first, so a refusal
 * returns false with the list and the selection as they were. A change to the list's rows is
 * announced to ListEdits, insertions and removals as a begin/end pair around the change, and the
 * selection is then moved to match. The overloads on strings hold no logic of their own: they
 * convert to TextLines, run the same command and convert back.
 */
#include "core/line_order.h"

#include <cstdint>

#include "core/line_rules.h"

namespace {

const char *const kLineCountFull = "   ファイルの行数は最大で１００００行です。           ";

bool full(const TextLines &work)
{
    return work.size() + 1 > kMaxLines;
}

// The value -1, which stands for no selection, fails here, and so does every s on an empty list.
bool lineSelected(const TextLines &work, int s)
{
    return s >= 0 && static_cast<std::size_t>(s) < work.size();
}

// Callers check the selection first: a negative i would turn into a huge index.
std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

// Runs op on the strings as lines of a TextLines and writes the result back when it changed
// them: the string form of each operation gives what the TextLines form gives.
template <class Op>
bool onStrings(std::vector<std::string> &work, Op op)
{
    // Only the lines go through this copy. A selection that op captured by reference is updated
    // directly.
    TextLines lines(work);
    if (!op(lines))
        return false;
    work = lines.toStrings();
    return true;
}

} // namespace

void warnLineCountFull(Messages &msgs)
{
    msgs.show(MsgKind::Warning, kLineCountFull, MsgButtons::Abort);
}

bool blockSelected(const TextLines &work, LineBlock b)
{
    // With the ends in order and both in the list, every row between them is in it too.
    return b.first <= b.last && lineSelected(work, b.first) && lineSelected(work, b.last);
}

bool blockCopy(const TextLines &work, LineBlock b, TextLines &buffer)
{
    if (!blockSelected(work, b))
        return false;
    buffer = work.slice(at(b.first), at(b.size()));
    // The buffer outlives the list: it keeps only the blocks its own lines point into.
    buffer.keepOnlyUsedBlocks();
    return true;
}

bool blockDelete(TextLines &work, LineBlock &b, ListEdits &edits)
{
    // The second test refuses a block that holds every line, which would leave the list empty.
    if (!blockSelected(work, b) || at(b.size()) >= work.size())
        return false;
    edits.beginRemoveBlock(b.first, b.last);
    work.replace(at(b.first), at(b.size()), TextLines());
    edits.endRemove();
    // Of 5 lines, deleting 1..2 selects row 1, the former row 3; deleting 3..4 leaves 3 lines, so
    // row 2, the new last one, is selected.
    const int left = static_cast<int>(work.size());
    const int s = b.first < left ? b.first : left - 1;
    b = LineBlock{s, s};
    return true;
}

bool blockCut(TextLines &work, LineBlock &b, TextLines &buffer, ListEdits &edits)
{
    // blockDelete makes the same test, but it must also come before the copy, or a refused cut
    // would overwrite the buffer.
    if (!blockSelected(work, b) || at(b.size()) >= work.size())
        return false;
    // The copy comes first because blockDelete takes the lines out and resets b.
    blockCopy(work, b, buffer);
    return blockDelete(work, b, edits);
}

bool blockPaste(TextLines &work, LineBlock &b, Side side, const TextLines &buffer, Messages &msgs,
                ListEdits &edits)
{
    if (!blockSelected(work, b) || buffer.empty())
        return false;
    // An exact fit passes: 9998 lines take a buffer of 2, while 9999 do not.
    if (work.size() + buffer.size() > kMaxLines) {
        warnLineCountFull(msgs);
        return false;
    }
    const int n = static_cast<int>(buffer.size());
    // After the last line, to equals the list's size and the paste appends.
    const int to = side == Side::Before ? b.first : b.last + 1;
    edits.beginInsertBlock(to, to + n - 1);
    work.replace(at(to), 0, buffer);
    edits.endInsert();
    // Lines put in front push the block down by n: 2..3 becomes 4..5 with a buffer of 2. Lines put
    // behind leave its rows alone.
    if (side == Side::Before) {
        b.first += n;
        b.last += n;
    }
    return true;
}

bool blockUp(TextLines &work, LineBlock &b, ListEdits &edits)
{
    if (!blockSelected(work, b) || b.first <= 0)
        return false;
    // The line above goes behind the block: rows first - 1 .. last take the block, then it.
    TextLines moved = work.slice(at(b.first), at(b.size()));
    // For block 2..3, rows 1..3 receive the old rows 2, 3, 1, and b becomes 1..2.
    moved.append(work.slice(at(b.first - 1), 1));
    work.replace(at(b.first - 1), at(b.size() + 1), moved);
    // The number of lines stays the same, so the rows are reported as changed, using b before it
    // moves.
    edits.changed(b.first - 1, b.last);
    --b.first;
    --b.last;
    return true;
}

bool blockDown(TextLines &work, LineBlock &b, ListEdits &edits)
{
    if (!blockSelected(work, b) || b.last >= static_cast<int>(work.size()) - 1)
        return false;
    // The line below goes in front of the block.
    TextLines moved = work.slice(at(b.last + 1), 1);
    // For block 1..2, rows 1..3 receive the old rows 3, 1, 2, and b becomes 2..3.
    moved.append(work.slice(at(b.first), at(b.size())));
    work.replace(at(b.first), at(b.size() + 1), moved);
    edits.changed(b.first, b.last + 1);
    ++b.first;
    ++b.last;
    return true;
}

bool blockSelected(const std::vector<std::string> &work, LineBlock b)
{
    return b.first <= b.last && entrySelected(work, b.first) && entrySelected(work, b.last);
}

bool blockCopy(const std::vector<std::string> &work, LineBlock b, std::vector<std::string> &buffer)
{
    // A separate holder keeps the caller's buffer as it was when the copy is refused.
    TextLines held;
    if (!blockCopy(TextLines(work), b, held))
        return false;
    buffer = held.toStrings();
    return true;
}

bool blockDelete(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    return onStrings(work, [&](TextLines &l) { return blockDelete(l, b, edits); });
}

bool blockCut(std::vector<std::string> &work, LineBlock &b, std::vector<std::string> &buffer,
              ListEdits &edits)
{
    TextLines held;
    if (!onStrings(work, [&](TextLines &l) { return blockCut(l, b, held, edits); }))
        return false;
    buffer = held.toStrings();
    return true;
}

bool blockPaste(std::vector<std::string> &work, LineBlock &b, Side side,
                const std::vector<std::string> &buffer, Messages &msgs, ListEdits &edits)
{
    const TextLines held(buffer);
    return onStrings(work, [&](TextLines &l) { return blockPaste(l, b, side, held, msgs, edits); });
}

bool blockUp(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    return onStrings(work, [&](TextLines &l) { return blockUp(l, b, edits); });
}

bool blockDown(std::vector<std::string> &work, LineBlock &b, ListEdits &edits)
{
    return onStrings(work, [&](TextLines &l) { return blockDown(l, b, edits); });
}

std::string emptyLineLike(const LineScan &scan)
{
    if (scan.widths.empty())
        return "@";
    // Two separators give ",,", which reads as three empty items.
    return std::string(scan.widths.size(), ',');
}

bool lineAdd(TextLines &work, int &s, Side side, Messages &msgs, ListEdits &edits)
{
    if (!lineSelected(work, s))
        return false;
    // Tested before the line check, so a full list gives only its own warning, even when the
    // selected line is faulty too.
    if (full(work)) {
        warnLineCountFull(msgs);
        return false;
    }
    const LineScan scan = lineCheck(work.line(at(s)), s, msgs);
    if (!scan.ok)
        return false;
    // The new line goes before or after the selected one, which stays selected.
    const int row = side == Side::Before ? s : s + 1;
    edits.beginInsert(row);
    work.insert(at(row), std::vector<std::string>{emptyLineLike(scan)});
    edits.endInsert();
    // The selected line has moved down one row, and s follows it.
    if (side == Side::Before)
        ++s;
    return true;
}

bool lineAdd(std::vector<std::string> &work, int &s, Side side, Messages &msgs, ListEdits &edits)
{
    return onStrings(work, [&](TextLines &l) { return lineAdd(l, s, side, msgs, edits); });
}

bool lineOrderSave(const TextLines &work, int s, LineEnd ends, DocumentEdit &edit, Messages &msgs)
{
    // The list is empty only when the document was: there is nothing to put back.
    if (work.empty())
        return false;
    if (work.size() > kMaxLines) {
        warnLineCountFull(msgs);
        return false;
    }
    // Lines added or pasted are held to the load check's rules like every line of the file.
    if (!everyLineAccepted(work, msgs, ends))
        return false;
    // Reached only after every test has passed, so a refused save leaves edit untouched.
    edit.lines = work;
    edit.row = lineSelected(work, s) ? s : -1;
    return true;
}

int lineOrderCancel(int s, int current)
{
    // With current 5, s = 3 gives 3, while s = 8 and s = -1 both give 5.
    return s >= 0 && s <= current ? s : current;
}
