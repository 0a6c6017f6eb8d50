#pragma once

#include <cstddef>
#include <string>

#include "platform/file_descriptor.h"

// Why a folder of the program's own is not used: the folder the warning names, the system's
// error number (0 when the folder is there but refused) and the reason the warning gives.
struct FolderRefusal {
    std::string path;
    int error = 0;
    std::string reason;
};

// Opens the folder at path (absolute) in which the program keeps files of its own. The last
// `own` folders of the path are the program's: each must be a real folder (not a symbolic
// link) that belongs to the user (the effective user ID); each is opened from the one above
// it with O_NOFOLLOW and checked on the descriptor, so that the folder checked is the folder
// used, whatever is renamed meanwhile. One that other users may enter is closed to them (its
// group and other permission bits are cleared, its owner's left as they are). The folders
// above are the user's choice and followed as they are, links too. With create, each missing
// folder on the way is made 0700. On failure the descriptor is empty and why says which
// folder and why (a missing one without create: ENOENT).
FileDescriptor openOwnFolder(const std::string &path, std::size_t own, bool create,
                             FolderRefusal &why);
