#include "platform/file_writing/saved_attributes.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// The umask as the kernel shows it in /proc/self/status ("Umask:\t0022", octal), which reads
// it without changing it; nothing where that line cannot be read (no /proc, or a kernel
// before Linux 4.7).
std::optional<mode_t> umaskFromProc()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::string_view field(line);
        constexpr std::string_view kKey = "Umask:";
        if (field.substr(0, kKey.size()) != kKey)
            continue;
        field.remove_prefix(kKey.size());
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
            field.remove_prefix(1);
        unsigned mask = 0;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), mask, 8);
        if (r.ec != std::errc() || r.ptr == field.data() || mask > 0777)
            return std::nullopt;
        return static_cast<mode_t>(mask);
    }
    return std::nullopt;
}

// What the user hears about a mode the file could not keep.
std::string lostModeNote(mode_t lost)
{
    std::string what;
    if (lost & S_ISUID)
        what = "set-user-ID";
    if (lost & S_ISGID)
        what += what.empty() ? "set-group-ID" : " と set-group-ID";
    return what + " のビットを保てませんでした（このユーザーには設定できません）。";
}

} // namespace

mode_t newFileMode()
{
    if (const std::optional<mode_t> mask = umaskFromProc())
        return 0666 & ~*mask;
    // Without /proc the umask can only be read by setting it and setting it back. This is not
    // thread-safe: a file another thread creates between the two calls gets the mask 022.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

Keeping giveOldFileTraits(int fd, const std::string &target, const struct stat *old, mode_t mode,
                          int &err)
{
    // Owner and group before the mode: a change of owner drops the set-user-ID bits.
    struct stat now;
    if (::fstat(fd, &now) != 0) {
        err = errno;
        return Keeping::Failed;
    }
    if (old && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)
        && ::fchown(fd, old->st_uid, old->st_gid) != 0)
        return Keeping::Refused;
    if (old && !copyAttributes(target, fd))
        return Keeping::Refused;
    // A file system without permissions (a FAT stick) refuses fchmod, and the kernel drops
    // the set-group-ID bit without a word for a group the user is not in; what matters is
    // whether the new file comes out as the old one was.
    ::fchmod(fd, mode);
    if (old && (::fstat(fd, &now) != 0 || (now.st_mode & 07777) != mode))
        return Keeping::Refused;
    return Keeping::Kept;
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

void restoreModeAfterWrite(int fd, mode_t oldMode, std::vector<std::string> &notes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || (st.st_mode & 07777) == oldMode)
        return;
    ::fchmod(fd, oldMode);
    if (::fstat(fd, &st) == 0) {
        const mode_t lost = oldMode & ~st.st_mode & (S_ISUID | S_ISGID);
        if (lost)
            notes.push_back(lostModeNote(lost));
    }
}

} // namespace file_writing
