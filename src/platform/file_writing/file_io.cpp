/*
 * Carries out the system calls of a save as loops that end only when the whole job is done or has
 * failed. Calls cut off by EINTR are repeated, short reads and writes go on from where they
 * stopped, and err is set only on failure.
 */
#include "platform/file_writing/file_io.h"

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_writing/writer_test_hooks.h"
#include "platform/posix_text_files.h"

namespace file_writing {

bool resolveLinks(const std::string &path, std::string &target, int &err)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // Any lstat failure ends the walk as success, so a missing file is a valid target; callers
        // meet other errors in their own stat or open.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) {
            err = errno;
            return false;
        }
        // readlink cuts a long link silently, so a full buffer may hold only part of it.
        if (static_cast<std::size_t>(n) >= sizeof buf) {
            err = ENAMETOOLONG;
            return false;
        }
        const std::string link(buf, static_cast<std::size_t>(n));
        // A relative link counts from the folder of the link itself, not from the working
        // directory.
        target = !link.empty() && link.front() == '/' ? link : folderOf(target) + "/" + link;
    }
    // A chain of 39 links resolves; the 40th gives ELOOP, which also ends a circle.
    err = ELOOP;
    return false;
}

bool writeAllAt(int fd, const char *data, std::size_t n, off_t at, int &err)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, n, at);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (w == 0) {
            err = EIO;
            return false;
        }
        // If 4 of 10 bytes were taken at 0, the next call writes 6 at offset 4.
        data += w;
        at += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool writeAll(int fd, const char *data, std::size_t n, int &err)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (w == 0) {
            err = ENOSPC;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool readAll(int fd, std::string &out, int &err)
{
    out.clear();
    char buf[65536];
    off_t at = 0;
    for (;;) {
        // Reads by offset, so the descriptor's own position neither matters nor moves.
        const ssize_t r = ::pread(fd, buf, sizeof buf, at);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (r == 0)
            return true;
        out.append(buf, static_cast<std::size_t>(r));
        at += r;
    }
}

bool syncFd(int fd, int &err)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return true;
    err = errno;
    return false;
}

bool syncFolderFd(int dir, int &err)
{
    if (injectedFaults().folderSyncError != 0) {
        err = injectedFaults().folderSyncError;
        return false;
    }
    return syncFd(dir, err);
}

} // namespace file_writing
