/*
 * Reaches the wanted folder from the root in two stretches. The folders above the last `own` names
 * are made and opened by path, while each of the last ones is opened from the descriptor of the
 * folder before it, checked, and then takes that folder's place in dir. Each failure leaves
 * through refuse, which fills why and returns an empty descriptor.
 */
#include "platform/own_folder.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_reason.h"

namespace {

FileDescriptor refuse(FolderRefusal &why, const std::string &path, int error,
                      const std::string &reason)
{
    why = FolderRefusal{path, error, reason};
    return FileDescriptor();
}

FileDescriptor refuse(FolderRefusal &why, const std::string &path, int error)
{
    return refuse(why, path, error, systemReason(error));
}

// Empty pieces are dropped, so "//a/b/" gives "a" and "b".
std::vector<std::string> partsOf(const std::string &path)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from < path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > from)
            parts.push_back(path.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

} // namespace

FileDescriptor openOwnFolder(const std::string &path, std::size_t own, bool create,
                             FolderRefusal &why)
{
    why = FolderRefusal{};
    const std::vector<std::string> parts = partsOf(path);
    // Tested before any system call, so a path refused here has had no folder made for it.
    if (path.empty() || path[0] != '/' || parts.size() < own || own == 0)
        return refuse(why, path, ENOENT);
    // For "/a/b/c/d" with own 2, above is 2: "/a/b" is opened by path, then "c" and "d" each from
    // its parent's descriptor.
    const std::size_t above = parts.size() - own;
    std::string at;
    for (std::size_t i = 0; i < above; ++i) {
        at += '/';
        at += parts[i];
        if (create && ::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
            return refuse(why, at, errno);
    }
    FileDescriptor dir(::open(at.empty() ? "/" : at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return refuse(why, at.empty() ? std::string(1, '/') : at, errno);
    for (std::size_t i = above; i < parts.size(); ++i) {
        const char *name = parts[i].c_str();
        at += '/';
        at += parts[i];
        if (create && ::mkdirat(dir.get(), name, 0700) != 0 && errno != EEXIST)
            return refuse(why, at, errno);
        FileDescriptor next(
            ::openat(dir.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (!next) {
            // Kept at once, since fstatat below may overwrite errno.
            const int err = errno;
            // O_NOFOLLOW answers a link with ELOOP (or ENOTDIR, with O_DIRECTORY), anything
            // else that is not a folder with ENOTDIR.
            if ((err == ELOOP || err == ENOTDIR)
                && ::fstatat(dir.get(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                return refuse(why, at, err, kSymbolicLinkReason);
            return refuse(why, at, err);
        }
        if (::fstat(next.get(), &st) != 0)
            return refuse(why, at, errno);
        if (st.st_uid != ::geteuid())
            return refuse(why, at, 0, kOtherUsersReason);
        // The mask keeps the owner's bits and the set-ID and sticky bits: 0755 becomes 0700, and
        // 02750 becomes 02700. A folder at 0700 already is left untouched.
        if ((st.st_mode & 077) != 0 && ::fchmod(next.get(), st.st_mode & 07700) != 0)
            return refuse(why, at, errno);
        dir = std::move(next);
    }
    return dir;
}
