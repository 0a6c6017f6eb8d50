#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/messages.h"

// A whole number as the user types it into a dialog: leading blanks, an optional "+" or "-",
// then decimal digits, or hexadecimal digits after "$". Nothing else may follow. Nothing
// when the text is not such a number (the empty text included) or leaves the 32-bit range.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);

// The refusal of a text that is not a whole number; shown is the text as the user sees it.
std::string notWholeNumberText(const std::string &shown);

// The conversion every dialog uses: the number, or the error box naming the text.
std::optional<std::int32_t> convertWholeNumber(std::string_view text, const std::string &shown,
                                               Messages &msgs);
