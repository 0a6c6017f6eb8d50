/*
 * Decides whether a line may stay in the document and words the refusal. judgeLine runs its tests
 * in a fixed order and stops at the first failure, without showing anything; warnLineVerdict turns
 * that verdict into a message. The list functions share two templates, which search silently and
 * then warn about the first refused line.
 */
#include "core/line_rules.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kNul = 0;
constexpr char kCtrlZ = 26;

bool breaksInReading(std::string_view line, LineEnd lineEnd)
{
    return std::any_of(line.begin(), line.end(), [lineEnd](char c) {
        return c == kCr || c == kNul || c == kCtrlZ || (c == kLf && lineEnd == LineEnd::Lf);
    });
}

} // namespace

LineVerdict judgeLine(std::string_view line, LineEnd lineEnd)
{
    LineVerdict v;
    // Tested first, so a line that is too long and also holds a NUL is reported as TooLong, and
    // the later passes run on short lines only.
    if (line.size() > kMaxLineBytes) {
        v.refusal = LineRefusal::TooLong;
        return v;
    }
    if (breaksInReading(line, lineEnd)) {
        v.refusal = LineRefusal::LineEndInside;
        return v;
    }
    // The bounds stay in the verdict because the ScanFault warning is built from them. After the
    // two earlier refusals they are still the default ones.
    v.bounds = scanLine(line);
    if (!v.bounds.ok()) {
        v.refusal = LineRefusal::ScanFault;
        return v;
    }
    // Items are read only once the scan has passed. The first one too long ends the loop: k of 2
    // is reported as item 3.
    for (int k = 0; k < v.bounds.items(); ++k) {
        if (itemTooLong(v.bounds.item(line, k))) {
            v.refusal = LineRefusal::ItemTooLong;
            v.item = k + 1;
            return v;
        }
    }
    return v;
}

void warnLineVerdict(const LineVerdict &verdict, long lineNo, Messages &msgs)
{
    switch (verdict.refusal) {
    case LineRefusal::None:
        return;
    case LineRefusal::TooLong:
        msgs.show(MsgKind::Warning, kLineTooLong, MsgButtons::Abort);
        return;
    case LineRefusal::LineEndInside: {
        std::string text = "   ";
        // The number is printed as passed in, so a caller that counts from 0 names the first line
        // as 0.
        text += std::to_string(lineNo);
        text += " 行目に改行または制御文字が含まれています。           ";
        msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
        return;
    }
    case LineRefusal::ScanFault:
        warnLineFaults(verdict.bounds, lineNo, msgs);
        return;
    case LineRefusal::ItemTooLong:
        warnItemLength(msgs, lineNo, verdict.item);
        return;
    }
}

bool lineAccepted(std::string_view line, long lineNo, Messages &msgs, LineEnd lineEnd)
{
    const LineVerdict verdict = judgeLine(line, lineEnd);
    // Called for a passing line too, where it shows nothing.
    warnLineVerdict(verdict, lineNo, msgs);
    return verdict.ok();
}

namespace {

// Works on both list types because their elements can be read as string_view. An empty list gives
// -1, the same as one without a refusal.
template <typename Lines>
long firstRefused(const Lines &lines, LineEnd lineEnd)
{
    long i = 0;
    for (std::string_view line : lines) {
        if (!judgeLine(line, lineEnd).ok())
            return i;
        ++i;
    }
    return -1;
}

template <typename Lines>
bool everyAccepted(const Lines &lines, Messages &msgs, LineEnd lineEnd)
{
    const long refused = firstRefused(lines, lineEnd);
    if (refused < 0)
        return true;
    // The search returns just an index, so the refused line is judged again to get its verdict.
    // However many lines are faulty, one warning appears, naming the line by its index from 0.
    warnLineVerdict(judgeLine(lines[static_cast<std::size_t>(refused)], lineEnd), refused, msgs);
    return false;
}

} // namespace

long firstRefusedLine(const TextLines &lines, LineEnd lineEnd)
{
    return firstRefused(lines, lineEnd);
}

long firstRefusedLine(const std::vector<std::string> &lines, LineEnd lineEnd)
{
    return firstRefused(lines, lineEnd);
}

bool everyLineAccepted(const TextLines &lines, Messages &msgs, LineEnd lineEnd)
{
    return everyAccepted(lines, msgs, lineEnd);
}

bool everyLineAccepted(const std::vector<std::string> &lines, Messages &msgs, LineEnd lineEnd)
{
    return everyAccepted(lines, msgs, lineEnd);
}
