#include "platform/file_writing/saved_attributes.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "platform/file_writing/writer_test_hooks.h"

namespace file_writing {

namespace {

// The names of the extended attributes of the file at path (or of fd when path is null);
// false when they cannot be read. A file system without them gives none.
bool attributeNames(const char *path, int fd, std::vector<std::string> &names)
{
    names.clear();
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = path ? ::listxattr(path, nullptr, 0) : ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t n = path ? ::listxattr(path, list.data(), list.size())
                               : ::flistxattr(fd, list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue; // grown in between
        if (n < 0)
            return errno == ENOTSUP;
        list.resize(static_cast<std::size_t>(n));
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find('\0', at);
            if (end == std::string::npos)
                end = list.size();
            if (end > at)
                names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
    return false;
}

} // namespace

mode_t newFileMode()
{
    // umask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

bool copyAttributes(const std::string &target, int fd)
{
    std::vector<std::string> oldNames, newNames;
    if (!attributeNames(target.c_str(), -1, oldNames) || !attributeNames(nullptr, fd, newNames))
        return false;
    for (const std::string &name : oldNames) {
        std::string value;
        ssize_t n = -1;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const ssize_t size = ::getxattr(target.c_str(), name.c_str(), nullptr, 0);
            if (size < 0)
                break;
            value.assign(static_cast<std::size_t>(size), '\0');
            n = ::getxattr(target.c_str(), name.c_str(), value.data(), value.size());
            if (n >= 0 || errno != ERANGE)
                break;
        }
        if (n < 0) {
            if (errno == ENODATA)
                continue; // removed in between
            return false;
        }
        value.resize(static_cast<std::size_t>(n));
        if (injectedFaults().attributeCopyError != 0)
            return false;
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string &name : newNames) {
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end()
            && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA)
            return false;
    }
    return true;
}

std::string lostModeNote(mode_t lost)
{
    std::string what;
    if (lost & S_ISUID)
        what = "set-user-ID";
    if (lost & S_ISGID)
        what += what.empty() ? "set-group-ID" : " と set-group-ID";
    return what + " のビットを保てませんでした（このユーザーには設定できません）。";
}

} // namespace file_writing
