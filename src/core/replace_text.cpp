/*
 * Replaces a text throughout a range of lines, judging before writing. Each line that holds the
 * bytes is rebuilt by a walk over its characters, and the result is checked against the load's
 * rules and against the line as it was. The first line that fails ends the run with its number and
 * the evidence for the warning. Only when every changed line has passed is the document copied and
 * the copy altered; the input lines stay untouched.
 */
#include "core/replace_text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/characters.h"
#include "core/line_check.h"

namespace {

// The text ends in a lead byte standing alone: in a line it may pair with the byte after it,
// and a match there would end inside a character.
bool endMayCut(std::string_view text, const CharacterRule &rule)
{
    // Walked from the start because a last byte in the lead range may itself be the second half of
    // a pair: 83 83 is one character, so last stays 0 and the text ends cleanly.
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < text.size()) {
        last = i;
        i += rule.length(text, i);
    }
    // For an empty text size() - 1 wraps to the largest value, so the comparison fails before
    // back() is reached.
    return last == text.size() - 1 && rule.isLead(static_cast<unsigned char>(text.back()));
}

int quoteCount(std::string_view line)
{
    return static_cast<int>(std::count(line.begin(), line.end(), '"'));
}

std::string reasonOf(const ReplaceRefusal &r)
{
    switch (r.verdict.refusal) {
    case LineRefusal::TooLong:
        return "１行の文字数が２５５文字を超えます。";
    case LineRefusal::LineEndInside:
        return "改行または制御文字が入ります。";
    case LineRefusal::ScanFault:
        if (r.verdict.bounds.commaLimit)
            return "カンマの数が５１２以上になります。";
        if (r.verdict.bounds.quoteLimit)
            return "二重引用符の数が２５６以上になります。";
        return "項目の数が３３以上になります。";
    case LineRefusal::ItemTooLong:
        return std::to_string(r.verdict.item) + " 項目の文字数が１２８文字を超えます。";
    // The line itself passes the load's rules here, so the reason lies in the comparison with the
    // old line: the item counts first, else the quotes.
    case LineRefusal::None:
        break;
    }
    if (r.itemsBefore != r.itemsAfter)
        return "項目の個数が " + std::to_string(r.itemsBefore) + " 項目から "
               + std::to_string(r.itemsAfter) + " 項目に変わります。";
    return "対になっていない二重引用符が残ります。";
}

} // namespace

std::string replaceInLine(std::string_view line, std::string_view find, std::string_view with,
                          int &places)
{
    places = 0;
    std::string out;
    if (find.empty() || line.find(find) == std::string_view::npos)
        return std::string(line);
    const CharacterRule &rule = CharacterRule::cp932();
    const bool mayCut = endMayCut(find, rule);
    const std::size_t n = find.size();
    out.reserve(line.size() + 16);
    std::size_t i = 0;
    // Stepping by whole characters keeps a match from starting on the second byte of a pair.
    while (i < line.size()) {
        // i is where a character of the line begins, by the walk from the line's start.
        if (line.compare(i, n, find) == 0
            && !(mayCut && i + n < line.size()
                 && rule.pairs(static_cast<unsigned char>(find.back()),
                               static_cast<unsigned char>(line[i + n])))) {
            out += with;
            // The walk goes on behind the match in the old line, so inserted text is not searched
            // again: "a" replaced by "aa" turns "aba" into "aabaa" with 2 places.
            i += n;
            ++places;
            continue;
        }
        const std::size_t len = rule.length(line, i);
        out.append(line.substr(i, len));
        i += len;
    }
    return out;
}

ReplaceResult replaceInLines(const TextLines &lines, const ReplaceRequest &request)
{
    ReplaceResult result;
    const int count = static_cast<int>(lines.size());
    if (request.find.empty())
        return result;
    const int from = std::max(0, request.from);
    // The lines that change, judged before any of them is written.
    std::vector<std::pair<int, std::string>> changed;
    for (int i = from; i < count; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        // Most lines hold no byte run of the text at all; only those that do are walked.
        if (line.find(request.find) == std::string_view::npos)
            continue;
        int places = 0;
        std::string after = replaceInLine(line, request.find, request.with, places);
        // The bytes were there, but at no place on character boundaries.
        if (places == 0)
            continue;
        ReplaceRefusal r;
        r.verdict = judgeLine(after, request.lineEnd);
        if (r.verdict.ok()) {
            r.itemsBefore = scanLine(line).items();
            r.itemsAfter = r.verdict.bounds.items();
            // Only a pairing lost through the replacement counts: going from 2 quotes to 3 is
            // refused, while a line that already had 1 may end with 3.
            r.quoteUnpaired = quoteCount(after) % 2 != 0 && quoteCount(line) % 2 == 0;
        }
        if (!r.verdict.ok() || r.itemsBefore != r.itemsAfter || r.quoteUnpaired) {
            r.line = i;
            result.outcome = ReplaceResult::Outcome::Refused;
            result.refusal = r;
            return result;
        }
        result.places += places;
        ++result.lines;
        changed.emplace_back(i, std::move(after));
    }
    if (changed.empty())
        return result;
    result.outcome = ReplaceResult::Outcome::Replaced;
    result.replaced = lines;
    std::size_t bytes = 0;
    for (const auto &c : changed)
        bytes += c.second.size();
    // Room for the sum of the new texts is made once, so that the writes below need not open block
    // after block.
    result.replaced.reserveBytes(bytes);
    for (const auto &[i, after] : changed)
        result.replaced[static_cast<std::size_t>(i)] = after;
    return result;
}

std::string refusalText(const ReplaceRefusal &refusal)
{
    std::string text = "   置換すると ";
    text += std::to_string(refusal.line);
    text += " 行目がファイルの規則に合わなくなります。";
    text += kLfCr;
    text += "   （ただし先頭行は 0 行です。）";
    text += kLfCr;
    text += "   ";
    text += reasonOf(refusal);
    text += kLfCr;
    text += "   置換は行いませんでした。           ";
    return text;
}

std::string replacedText(int places, int lines)
{
    return "    " + std::to_string(lines) + " 行の " + std::to_string(places)
           + " 箇所を置換しました。           ";
}
