#pragma once

#include <string>

#include "platform/services.h"

// The refusal of a file that could not be written: its path and the system's reason.
void warnCannotWrite(Messages &msgs, const std::string &path, const std::string &error);

// Writes lines to path for a command of the user. A file that cannot be written is reported
// with its path and the system's reason (false); a save that succeeded but could not keep
// everything the file was, or cannot promise to survive a power loss, is told as a warning.
bool writeFileOrWarn(Platform &pf, const std::string &path, const TextLines &lines,
                     LineEnds ends = LineEnd::CrLf);
