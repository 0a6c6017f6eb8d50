#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

// The plain file operations of a save. Each gives the system's error number in err when it
// fails.
namespace file_writing {

// The file a path finally names: symbolic links are followed (also one that points to a
// file not yet there, which the write then creates), so the link itself stays a link.
bool resolveLinks(const std::string &path, std::string &target, int &err);

bool writeAllAt(int fd, const char *data, std::size_t n, off_t at, int &err);
// Every byte written at the file's end (a file opened with O_APPEND); a write that takes no
// byte is told as a full disk (ENOSPC).
bool writeAll(int fd, const char *data, std::size_t n, int &err);

bool readAll(int fd, std::string &out, int &err);

// fsync, where a file system that cannot sync (EINVAL) is taken as synced.
bool syncFd(int fd, int &err);
// fsync of the open folder dir, so that the names made, renamed or removed in it are on the
// disk; as syncFd, and the writer's test hooks may stand in for the system's answer.
bool syncFolderFd(int dir, int &err);

} // namespace file_writing
