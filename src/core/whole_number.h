#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/messages.h"

// Where the two kinds of whole number the program reads differ. A number typed into a
// dialog and a value of the settings file share their form (leading blanks, an optional "+"
// or "-", decimal digits or hexadecimal after "$", nothing behind). The settings file is read
// by the rules of its INI kind, which also take "0x" for hexadecimal and a tab among the
// blanks, into the 16-bit fields it fills; a dialog takes only the typed form, into 32 bits
// (its caller checks the field's own range). One parser with these rules keeps both exactly
// as they are: a value one of them takes or refuses today must stay so.
struct WholeNumberRules {
    bool tabIsBlank = false; // a tab may stand among the leading blanks
    bool hexAfter0x = false; // "0x" or "0X" starts hexadecimal digits, as "$" does
    std::int32_t min = INT32_MIN;
    std::int32_t max = INT32_MAX;
};
inline constexpr WholeNumberRules kTypedNumber{};
inline constexpr WholeNumberRules kSettingsNumber{true, true, INT16_MIN, INT16_MAX};

// A whole number by the given rules; by default as the user types it into a dialog: leading
// blanks, an optional "+" or "-", then decimal digits, or hexadecimal digits after "$".
// Nothing else may follow. Nothing when the text is not such a number (the empty text
// included) or leaves the rules' range.
std::optional<std::int32_t> parseWholeNumber(std::string_view text,
                                             const WholeNumberRules &rules = kTypedNumber);

// The refusal of a text that is not a whole number; shown is the text as the user sees it.
std::string notWholeNumberText(const std::string &shown);

// The conversion every dialog uses: the number, or the error box naming the text.
std::optional<std::int32_t> convertWholeNumber(std::string_view text, const std::string &shown,
                                               Messages &msgs);
