#include "platform/file_writing/interrupted_save.h"

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_writing/file_io.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/posix_text_files.h"

namespace file_writing {

namespace {

// Whether the leftover names a copy of old content of the file (its device, inode and the
// name it bears) made by a process that has ended.
bool isCopyOf(const Leftover &l, const struct stat &file, const std::string &name)
{
    return l.oldContent && l.dev == file.st_dev && l.ino == file.st_ino && !l.forName.empty()
           && name.compare(0, l.forName.size(), l.forName) == 0 && processEnded(l);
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
    if (!current) {
        current.emplace();
        const FileDescriptor fd = openRegularFile(target, O_RDONLY, error);
        if (!fd || !readAll(fd.get(), *current, err))
            current->clear();
    }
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
    const std::string name = baseName(target);
    std::optional<std::string> current; // the file's content, read when first needed
    std::optional<std::string> found;
    struct timespec newest {};
    std::vector<std::string> folders{folder};
    if (temporaryFolder() != folder)
        folders.push_back(temporaryFolder());
    for (const std::string &f : folders) {
        removeLeftoverNewContent(f); // a copy cut off while it was written among them
        for (const std::string &entry : entriesOf(f)) {
            const std::optional<Leftover> l = parseLeftover(entry);
            if (!l || !isCopyOf(*l, file, name))
                continue;
            // Only a copy this user made is trusted: another user could put one in /tmp.
            const std::string copy = f + "/" + entry;
            struct stat cs;
            if (::lstat(copy.c_str(), &cs) != 0 || !S_ISREG(cs.st_mode) || cs.st_uid != ::geteuid())
                continue;
            if (equalsFile(copy, cs, target, file, current)) {
                ::unlink(copy.c_str());
                continue;
            }
            if (!found || newer(cs.st_mtim, newest)) {
                found = copy;
                newest = cs.st_mtim;
            }
        }
    }
    return found;
}

} // namespace file_writing
