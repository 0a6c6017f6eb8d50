#pragma once

#include <string>

// The system's reason for a failed file operation, as the warnings show it on their second
// line: the common ones in Japanese, the system's own (English) text for the rest.
std::string systemReason(int err);

// The reason given for a path that names something other than a regular file (a named
// pipe, a device, a socket): reading it could block or never end, and replacing it by a
// regular file would break what it is.
extern const char *const kNotRegularFileReason;

// The reasons given for a file or folder of the program's own (the state folder, the folders
// in it, the journal) that is not used: a symbolic link, or one that belongs to another user,
// could lead the program's files into a place that is not the user's.
extern const char *const kSymbolicLinkReason;
extern const char *const kOtherUsersReason;
