#pragma once

#include <optional>
#include <string>

// The look-up of a copy of old content that a save in place left behind when it was cut off.
namespace file_writing {

// A copy of old content is offered when its process has ended, it lies beside the file or
// in the temporary folder, this user made it, and the file is the one it was made of (same
// device and inode, the name it bears). A copy equal to the file is removed on the way.
// What ended processes left as new content, beside the file and in the temporary folder,
// is removed too.
std::optional<std::string> interruptedSaveCopy(const std::string &path);

} // namespace file_writing
