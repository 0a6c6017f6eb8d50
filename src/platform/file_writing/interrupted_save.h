#pragma once

#include <optional>
#include <string>

// The look-up of a copy of old content that a save in place left behind when it was cut off.
namespace file_writing {

// The newest such copy of the file at path, as PosixTextFiles::interruptedSaveCopy
// describes it; it removes the leftovers that hold nothing to restore on the way.
std::optional<std::string> interruptedSaveCopy(const std::string &path);

} // namespace file_writing
