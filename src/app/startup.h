#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"

class TextFiles;

// The current folder as the user's shell names it: $PWD when it is this folder (it keeps the
// symbolic links the user went through), else the system's own name for it.
std::string currentFolder();

// The checks on the command line before any window exists. Returns the file to open as an
// absolute path against folder (empty when none was named), or nothing when the program
// must end after its warning.
std::optional<std::string> checkCommandLine(const std::vector<std::string> &params, Messages &msgs,
                                            TextFiles &files,
                                            const std::string &folder = currentFolder());
