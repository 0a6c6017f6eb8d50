/*
 * Puts another document's lines into the open one, with the questions and refusals that go with
 * it. linesToMerge may drop the first line and hands back what to insert, refusedMergeLine and
 * confirmItemCounts judge and report without changing either document, and mergeLines alone
 * changes doc and current. They share no state beyond their arguments.
 */
#include "core/merge_lines.h"

#include "core/line_check.h"
#include "core/line_rules.h"

#include <string>

bool mergeLines(TextLines &doc, const TextLines &other, std::int16_t &current, MergeSide side,
                Messages &msgs)
{
    const std::size_t m = other.size();
    // Tested before anything is touched, so a refusal leaves doc and current alone; a total of
    // exactly kMaxLines still goes in.
    if (m + doc.size() > kMaxLines) {
        msgs.show(MsgKind::Warning, "   ファイルの行数は最大で１００００行です。           ",
                  MsgButtons::Abort);
        return false;
    }
    const int c = current;
    const bool known = c >= 0 && static_cast<std::size_t>(c) < doc.size();
    std::size_t at = 0;
    int next = 0;
    if (!known) {
        // No line to stand by: the start is the one place that always exists.
        at = 0;
        next = doc.empty() && m == 0 ? -1 : 0;
    } else if (side == MergeSide::BeforeCurrent) {
        at = static_cast<std::size_t>(c);
        // With current at 5 and three lines put before it, they take 5 to 7 and the old line is
        // now 8.
        next = c + static_cast<int>(m);
    } else {
        at = static_cast<std::size_t>(c) + 1;
        next = c;
    }
    // The other lines go in as they are, sharing their bytes.
    doc.replace(at, 0, other);
    current = static_cast<std::int16_t>(next);
    return true;
}

long refusedMergeLine(const TextLines &other, LineEnd lineEnd, Messages &msgs)
{
    const long refused = firstRefusedLine(other, lineEnd);
    if (refused >= 0)
        warnLineVerdict(judgeLine(other[static_cast<std::size_t>(refused)], lineEnd), refused,
                        msgs);
    return refused;
}

bool confirmItemCounts(const TextLines &doc, const TextLines &other, Messages &msgs)
{
    if (doc.empty() || other.empty())
        return true;
    const LineBounds header = scanLine(doc[0]);
    const LineBounds first = scanLine(other.front());
    // A first line that fails the scan has no count to compare, so it passes here without a
    // question.
    if (!header.ok() || !first.ok() || header.items() == first.items())
        return true;
    const std::string text = "   結合するファイルの項目の個数が違います。" + std::string(kLfCr)
                             + "   " + "先頭行は " + std::to_string(header.items()) + " 項目です。"
                             + "結合するファイルは " + std::to_string(first.items()) + " 項目です。"
                             + kLfCr + "   " + "結合しますか。           ";
    return msgs.show(MsgKind::Information, text, MsgButtons::YesNo) == MsgAnswer::Yes;
}

TextLines linesToMerge(const TextLines &doc, const TextLines &other, Messages &msgs)
{
    if (doc.empty() || other.empty() || doc[0] != other.front())
        return other;
    if (msgs.show(MsgKind::Information, kAskLeaveOutSameHeader, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return other;
    // If other holds nothing but the header, this leaves no lines to insert.
    return other.slice(1, other.size() - 1);
}
