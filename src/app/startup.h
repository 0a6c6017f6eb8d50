#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"

class TextFiles;

// The checks on the command line before any window exists. Returns the file to open
// (empty when none was named), or nothing when the program must end after its warning.
std::optional<std::string> checkCommandLine(const std::vector<std::string> &params,
                                            Messages &msgs, TextFiles &files);
