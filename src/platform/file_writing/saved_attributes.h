#pragma once

#include <string>

#include <sys/types.h>

// What a save keeps of the file it replaces besides its bytes: extended attributes, owner,
// group and mode.
namespace file_writing {

mode_t newFileMode();

// Gives the new file fd the extended attributes of the old file at target (the user's own,
// ACLs, security labels) and no others (an ACL the folder's default would give it). False when
// one of them cannot be copied: the save then goes in place, which keeps them all.
bool copyAttributes(const std::string &target, int fd);

// What the user hears about a mode the file could not keep.
std::string lostModeNote(mode_t lost);

} // namespace file_writing
