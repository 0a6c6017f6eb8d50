#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/document_state.h"
#include "core/ini_file.h"

// The settings file name for a program path: the extension of the program's name replaced by
// ".INI", or ".INI" appended when it has none. A path is scanned byte by byte with "/" as the
// folder separator ("." and "/" never occur inside a UTF-8 character).
std::string settingsFileFor(std::string_view programPath);

// A whole number as the settings file stores it: leading blanks, an optional sign, decimal
// digits, or hexadecimal after "0x"/"0X" or "$". Nothing when it is not such a number or
// lies outside the 16-bit signed range (parseWholeNumber with kSettingsNumber).
std::optional<std::int16_t> parseIniInt(std::string_view text);

// Every setting key of the settings file into the in-memory fields, missing or unreadable
// values giving their defaults.
void readSettings(const IniFile &ini, DocumentState &st);
// Every setting key from the in-memory fields, in the file's order; other lines stay.
void writeSettings(IniFile &ini, const DocumentState &st);
