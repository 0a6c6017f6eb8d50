#pragma once

#include <optional>
#include <string>

// The look-up of a copy of old content that a save in place left behind when it was cut off,
// and the restore from it.
namespace file_writing {

// The newest such copy of the file at path, as PosixTextFiles::interruptedSaveCopy
// describes it; it removes the leftovers that hold nothing to restore on the way.
std::optional<std::string> interruptedSaveCopy(const std::string &path);

// Whether the copy's name records the size and checksum of the new content its save was
// writing; a copy that lookup found and that records them belongs to a file the save cut.
bool copyRecordsNewContent(const std::string &copy);

// Puts the copy's content back into the file at path, in place and without a copy of what the
// file holds now (cut content, never to be offered back): the copy itself stays until the
// file holds all of it, synced, so that a restore cut off leaves the copy to be offered again.
bool restoreFromCopy(const std::string &path, const std::string &copy, std::string &error);

// Writes bytes over the file at target from its start, cuts it to their length and syncs it
// (replacing_write.cpp); err is the system's reason on failure.
bool overwriteInPlace(const std::string &target, const std::string &bytes, int &err);

} // namespace file_writing
