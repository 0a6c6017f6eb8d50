#include "core/quote_convert.h"

#include <cstring>
#include <string_view>

#include "core/line_check.h"

namespace {

constexpr std::size_t kMaxLastItemBytes = 126;

const char *const kTooLong128 = " 項目の文字数が１２８文字以上です。";
const char *const kTooLong126 = " 項目の文字数が１２６文字以上です。";
const char *const kNoClosingQuote = " 項目の最後に \" がありません。";
const char *const kQuoteInside = " 項目で，途中に \" があります。";
const char *const kQuotedLineTooLong = "文字数が２５５文字以上です。";
const char *const kCommaInside = " 項目で，途中に , があります。";

// The frame of every refusal: the line, the item number (none for the line's length) and
// the reminder that lines count from 0.
void refuse(Messages &msgs, std::size_t lineNo, int itemNo, const char *what)
{
    std::string text = "   ";
    text += std::to_string(lineNo);
    text += " 行目の，";
    if (itemNo > 0)
        text += std::to_string(itemNo);
    text += what;
    text += kLfCr;
    text += "   ";
    text += "（ただし先頭行は 0 行です。）";
    text += kLfCr;
    msgs.show(MsgKind::Warning, text, MsgButtons::Abort);
}

// The value of one item, without its enclosing quotes; false after the refusal was shown.
// The converted item must be read back as this one item: with its quotes added it must still
// fit the limit (the load check takes no item past 128 bytes, and a last item past 126 could
// not lose its quotes again), and with them removed it must hold no comma, which would make
// it two items.
bool itemValue(std::string_view item, std::size_t limit, const char *tooLong, QuoteMode mode,
               std::size_t lineNo, int itemNo, Messages &msgs, std::string_view &value)
{
    if (item.size() > limit) {
        refuse(msgs, lineNo, itemNo, tooLong);
        return false;
    }
    if (!item.empty() && item.front() == '"') {
        const std::string_view rest = item.substr(1);
        // A lone quote is an empty quoted item; otherwise the first quote after the opening
        // one must close the item. A doubled quote inside is no escape here.
        if (!rest.empty() && rest.find('"') != rest.size() - 1) {
            refuse(msgs, lineNo, itemNo, kNoClosingQuote);
            return false;
        }
        value = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
    } else if (item.find('"') != std::string_view::npos) {
        refuse(msgs, lineNo, itemNo, kQuoteInside);
        return false;
    } else {
        value = item;
    }
    if (mode == QuoteMode::Add && value.size() + 2 > limit) {
        refuse(msgs, lineNo, itemNo, tooLong);
        return false;
    }
    if (mode == QuoteMode::Remove && value.find(',') != std::string_view::npos) {
        refuse(msgs, lineNo, itemNo, kCommaInside);
        return false;
    }
    return true;
}

} // namespace

bool convertQuotes(const TextLines &lines, QuoteMode mode,
                   std::vector<std::string> &out, Messages &msgs)
{
    out.clear();
    std::vector<std::string> converted;
    converted.reserve(lines.size());
    std::vector<std::string_view> values;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string_view source = lines[l];
        const LineBounds bounds = scanLine(source);
        warnLineFaults(bounds, static_cast<long>(l), msgs);
        bool ok = bounds.ok();

        // Items followed by a separator first; a failed line check still has them tested,
        // which may add one warning for the same line.
        const int items = bounds.items();
        values.clear();
        for (int i = 0; i + 1 < items; ++i) {
            std::string_view value;
            if (!itemValue(bounds.item(source, i), kMaxItemBytes, kTooLong128, mode, l, i + 1,
                           msgs, value)) {
                ok = false;
                break;
            }
            values.push_back(value);
        }
        if (!ok)
            return false;

        // The last item leaves room for the two quotes it may get.
        std::string_view value;
        if (!itemValue(bounds.item(source, items - 1), kMaxLastItemBytes, kTooLong126, mode, l,
                       items, msgs, value))
            return false;
        values.push_back(value);

        // The new line's length is known before it is built: a line that would not fit is
        // refused without building it.
        const std::size_t quotes = mode == QuoteMode::Add ? 2 : 0;
        std::size_t size = values.size() - 1;
        for (const std::string_view v : values)
            size += v.size() + quotes;
        if (size > kMaxLineBytes) {
            refuse(msgs, l, 0, kQuotedLineTooLong);
            return false;
        }
        // Written straight into its final size: ten thousand lines of 32 items each.
        std::string next(size, '\0');
        char *at = next.data();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                *at++ = ',';
            if (quotes)
                *at++ = '"';
            if (!values[i].empty())
                std::memcpy(at, values[i].data(), values[i].size());
            at += values[i].size();
            if (quotes)
                *at++ = '"';
        }
        converted.push_back(std::move(next));
    }
    out = std::move(converted);
    return true;
}
