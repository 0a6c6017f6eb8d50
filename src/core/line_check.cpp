#include "core/line_check.h"

#include <string>

namespace {

// The tables of the line check are bounded: 511 commas and 255 double quotes are the most a
// line may hold, and the 33rd item ends the walk.
constexpr int kCommaLimit = 511;
constexpr int kQuoteLimit = 255;

const char *const kHeaderReminder = "（ただし先頭行は 0 行です。）";

std::string lineWarning(long lineNo, const char *what, int counter)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += what;
    text += std::to_string(counter);
    text += " 以上です。";
    text += kLfCr;
    text += "   ";
    text += kHeaderReminder;
    text += kLfCr;
    return text;
}

void warn(Messages &msgs, const std::string &text)
{
    msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
}

} // namespace

LineScan lineCheck(std::string_view line, long lineNo, Messages &msgs)
{
    LineScan scan;

    // Comma positions (1-based), at most kCommaLimit of them.
    std::vector<std::size_t> commas;
    int counter = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ',')
            continue;
        commas.push_back(i + 1);
        ++counter;
        if (counter > kCommaLimit) {
            warn(msgs, lineWarning(lineNo, " 行目のカンマの数が，", counter));
            scan.ok = false;
            break;
        }
    }

    // Double-quote positions, at most kQuoteLimit of them.
    std::vector<std::size_t> quotes;
    counter = 1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"')
            continue;
        quotes.push_back(i + 1);
        ++counter;
        if (counter > kQuoteLimit) {
            warn(msgs, lineWarning(lineNo, " 行目の二重引用符の数が，", counter));
            scan.ok = false;
            break;
        }
    }

    // A comma separates items when an even number of the recorded quotes precede it; commas
    // behind an unmatched quote belong to the last item. The quote count before each comma
    // only grows, so one pass over both lists decides every comma.
    std::size_t quotesBefore = 0;
    std::size_t previous = 0;
    int item = 1;
    for (std::size_t c : commas) {
        while (quotesBefore < quotes.size() && quotes[quotesBefore] < c)
            ++quotesBefore;
        if (quotesBefore % 2 == 0) {
            scan.widths.push_back(static_cast<int>(c - previous));
            previous = c;
            ++item;
        }
        if (item > kMaxItems) {
            warn(msgs, lineWarning(lineNo, " 行目の項目の数が，", item));
            scan.ok = false;
            break;
        }
    }
    return scan;
}

std::vector<std::string> splitItems(std::string_view line, const LineScan &scan)
{
    std::vector<std::string> items;
    items.reserve(scan.widths.size() + 1);
    std::string_view rest = line;
    for (int width : scan.widths) {
        // Widths come from a scan of this very line; a width from another line must still not
        // run past its end.
        const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
        if (w == 0 || w > rest.size())
            break;
        items.emplace_back(rest.substr(0, w - 1));
        rest.remove_prefix(w);
    }
    items.emplace_back(rest);
    return items;
}

void warnItemLength(Messages &msgs, long lineNo, int itemNo)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += " 行目の，";
    text += std::to_string(itemNo);
    text += " 項目の文字数が１２８文字以上です。";
    text += kLfCr;
    text += "   ";
    text += kHeaderReminder;
    text += kLfCr;
    warn(msgs, text);
}

int itemLengthTest(const std::vector<std::string> &items, std::size_t count, long lineNo,
                   Messages &msgs)
{
    const std::size_t n = count < items.size() ? count : items.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (itemTooLong(items[k])) {
            const int itemNo = static_cast<int>(k + 1);
            warnItemLength(msgs, lineNo, itemNo);
            return itemNo;
        }
    }
    return 0;
}
