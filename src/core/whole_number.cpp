/*
 * Reads a whole number in one left-to-right pass over blanks, sign, base mark and digits, and puts
 * the refusal into words. The rules decide which blanks and base marks count and which range is
 * accepted. The dialog conversion runs the same parser with its default rules and adds an error
 * box on failure.
 */
#include "core/whole_number.h"

#include <algorithm>

namespace {

int digitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

} // namespace

std::optional<std::int32_t> parseWholeNumber(std::string_view text, const WholeNumberRules &rules)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (rules.tabIsBlank && text[i] == '\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (rules.hexAfter0x && i + 1 < text.size() && text[i] == '0'
               && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses text with no digits at all, such as "", "-" or "$", which would otherwise pass the
    // loop as 0.
    if (i == text.size())
        return std::nullopt;
    // Accumulated in 64 bits with a ceiling past every range, so that a long run of digits
    // cannot overflow; the range test below refuses whatever reached it.
    constexpr std::int64_t kCeiling = (std::int64_t{1} << 31) + 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        // One step stays far below the 64-bit limit, since value never exceeds 2147483649 before
        // it is multiplied by at most 16.
        value = std::min(value * base + d, kCeiling);
    }
    if (negative)
        value = -value;
    // Tested after the sign is applied, so "-2147483648" fits 32 bits while "2147483648" does not.
    // Under the settings rules "$FFFF" is 65535, above 32767, and is refused.
    if (value < rules.min || value > rules.max)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string notWholeNumberText(const std::string &shown)
{
    return "'" + shown + "' は整数ではありません";
}

std::optional<std::int32_t> convertWholeNumber(std::string_view text, const std::string &shown,
                                               Messages &msgs)
{
    std::optional<std::int32_t> n = parseWholeNumber(text);
    if (!n)
        msgs.show(MsgKind::Error, notWholeNumberText(shown), MsgButtons::Ok);
    return n;
}
