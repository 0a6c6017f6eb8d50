#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/messages.h"

// The longest path the program takes: the settings file and the history hold paths of at
// most this many bytes, and a path is never cut, since a cut one names another file.
inline constexpr std::size_t kMaxPathBytes = 255;

// The refusal of a path longer than that.
std::string pathTooLongText(const std::string &path);

// True when the path is short enough; otherwise the refusal is shown and false returned.
bool acceptPath(const std::string &path, Messages &msgs);

// The name a save under a name the user chose writes to: the path chosen, refused when too
// long; holding no ".", with ".CSV" appended when the user says so, that too refused when
// too long. Empty when a refusal was shown and nothing is to be written.
std::optional<std::string> acceptSaveName(const std::string &chosen, Messages &msgs);
