#pragma once

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// What a save keeps of the file it replaces besides its bytes: extended attributes, owner,
// group and mode.
namespace file_writing {

// The mode of a file the save creates: 0666 less the process's umask.
mode_t newFileMode();

// Whether the new file took what the old one is.
enum class Keeping {
    Kept,
    Refused, // the user cannot give one of them: the save goes in place, which keeps them all
    Failed,  // the new file could not be looked at (err holds why)
};

// Gives the new file fd, before it is renamed over target, the old file's owner and group,
// its extended attributes (copyAttributes) and mode. old is null for a file that is new, which
// only gets mode.
Keeping giveOldFileTraits(int fd, const std::string &target, const struct stat *old, mode_t mode,
                          int &err);

// Gives the new file fd the extended attributes of the old file at target (the user's own,
// ACLs, security labels) and no others (an ACL the folder's default would give it). False when
// one of them cannot be copied.
bool copyAttributes(const std::string &target, int fd);

// A write in place by anyone but root drops the set-user-ID and set-group-ID bits; this gives
// fd its old mode back where the user may set it, and adds a note for the bits the kernel kept
// off (the user is not the owner, or not in the file's group).
void restoreModeAfterWrite(int fd, mode_t oldMode, std::vector<std::string> &notes);

} // namespace file_writing
