#include "platform/file_writing/interrupted_save.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_writing/file_io.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/posix_text_files.h"
#include "platform/system_reason.h"

namespace file_writing {

namespace {

// The file's content into current, once.
void readCurrent(const std::string &target, std::optional<std::string> &current)
{
    if (current)
        return;
    current.emplace();
    std::string error;
    int err = 0;
    const FileDescriptor fd = openRegularFile(target, O_RDONLY, error);
    if (!fd || !readAll(fd.get(), *current, err))
        current->clear();
}

// Whether the leftover names a copy of old content of the file made by a process that has
// ended. The file is known by its device and inode, whatever name it is opened by: a file
// with several names is saved in place, and each of its names must find the copy.
bool isCopyOf(const Leftover &l, const struct stat &file)
{
    return l.oldContent && l.dev == file.st_dev && l.ino == file.st_ino && processEnded(l);
}

// Whether the file holds the new content that the save which left the copy was writing: the
// save finished but for removing its copy.
bool holdsRecordedContent(const Leftover &l, const std::string &target, const struct stat &file,
                          std::optional<std::string> &current)
{
    if (!l.recorded || static_cast<unsigned long long>(file.st_size) != l.newSize)
        return false;
    readCurrent(target, current);
    return current->size() == l.newSize && contentChecksum(*current) == l.newSum;
}

// Whether the copy holds what the file at target holds: a save that wrote everything but did
// not get to remove its copy leaves nothing to restore. current is the file's content, read
// when first needed.
bool equalsFile(const std::string &copy, const struct stat &cs, const std::string &target,
                const struct stat &file, std::optional<std::string> &current)
{
    if (cs.st_size != file.st_size)
        return false;
    std::string error, bytes;
    int err = 0;
    readCurrent(target, current);
    const FileDescriptor cfd = openRegularFile(copy, O_RDONLY, error);
    return cfd && readAll(cfd.get(), bytes, err) && bytes == *current
           && static_cast<off_t>(bytes.size()) == file.st_size;
}

bool newer(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

} // namespace

std::optional<std::string> interruptedSaveCopy(const std::string &path)
{
    std::string target;
    int err = 0;
    struct stat file;
    if (!resolveLinks(path, target, err) || ::stat(target.c_str(), &file) != 0
        || !S_ISREG(file.st_mode))
        return std::nullopt;
    const std::string folder = folderOf(target);
    std::optional<std::string> current; // the file's content, read when first needed
    std::optional<std::string> found;
    struct timespec newest {};
    std::vector<std::string> folders{folder};
    if (temporaryFolder() != folder)
        folders.push_back(temporaryFolder());
    // A copy of this file found at copy, with what its name says.
    const auto consider = [&](const std::string &copy, const Leftover &l) {
        // Only a copy this user made is trusted: another user could put one in /tmp.
        struct stat cs;
        if (::lstat(copy.c_str(), &cs) != 0 || !S_ISREG(cs.st_mode) || cs.st_uid != ::geteuid())
            return;
        // Nothing to restore: the file is what the copy holds, or the whole new content.
        if (equalsFile(copy, cs, target, file, current)
            || holdsRecordedContent(l, target, file, current)) {
            removeCopy(copy);
            return;
        }
        if (!found || newer(cs.st_mtim, newest)) {
            found = copy;
            newest = cs.st_mtim;
        }
    };
    for (const std::string &f : folders) {
        removeLeftoverNewContent(f); // a copy cut off while it was written among them
        for (const std::string &entry : entriesOf(f)) {
            const std::optional<Leftover> l = parseLeftover(entry);
            if (l && isCopyOf(*l, file))
                consider(f + "/" + entry, *l);
        }
    }
    // A copy beside another name of the file, in another folder, is found by its pointer;
    // only pointers in the user's own real folder are read (and cleared away).
    FolderRefusal refused;
    const FileDescriptor pointers = openCopyPointerFolder(false, refused);
    for (const std::string &entry : entriesOf(pointers)) {
        char buf[PATH_MAX];
        const ssize_t n = ::readlinkat(pointers.get(), entry.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
            continue;
        const std::string copy(buf, static_cast<std::size_t>(n));
        struct stat cs;
        if (::lstat(copy.c_str(), &cs) != 0) {
            if (errno == ENOENT)
                ::unlinkat(pointers.get(), entry.c_str(), 0); // its copy is gone
            continue;
        }
        const std::optional<Leftover> l = parseLeftover(entry);
        if (!l || baseName(copy) != entry || !isCopyOf(*l, file)
            || std::find(folders.begin(), folders.end(), folderOf(copy)) != folders.end())
            continue;
        consider(copy, *l);
    }
    return found;
}

bool copyRecordsNewContent(const std::string &copy)
{
    const std::optional<Leftover> l = parseLeftover(baseName(copy));
    return l && l->oldContent && l->recorded;
}

bool restoreFromCopy(const std::string &path, const std::string &copy, std::string &error)
{
    int err = 0;
    std::string bytes;
    {
        const FileDescriptor fd = openRegularFile(copy, O_RDONLY, error);
        if (!fd)
            return false;
        if (!readAll(fd.get(), bytes, err)) {
            error = systemReason(err);
            return false;
        }
    }
    std::string target;
    struct stat file;
    if (!resolveLinks(path, target, err)) {
        error = systemReason(err);
        return false;
    }
    const std::optional<Leftover> l = parseLeftover(baseName(copy));
    const bool same = ::stat(target.c_str(), &file) == 0 && S_ISREG(file.st_mode) && l
                      && l->oldContent && l->dev == file.st_dev && l->ino == file.st_ino;
    // A file that is no longer the one the copy was made of (replaced since) takes the copy's
    // content as any save would.
    if (!same ? !writeFileAtomically(path, bytes, error) : !overwriteInPlace(target, bytes, err)) {
        if (same)
            error = systemReason(err);
        return false;
    }
    removeCopy(copy);
    return true;
}

} // namespace file_writing
