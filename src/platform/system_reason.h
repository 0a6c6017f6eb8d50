#pragma once

#include <string>

// The system's reason for a failed file operation, as the warnings show it on their second
// line: the common ones in Japanese, the system's own (English) text for the rest.
std::string systemReason(int err);

// The reason given for a path that names something other than a regular file (a named
// pipe, a device, a socket): reading it could block or never end, and replacing it by a
// regular file would break what it is.
extern const char *const kNotRegularFileReason;
