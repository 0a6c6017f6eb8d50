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
            if (!l || !l->oldContent || l->dev != file.st_dev || l->ino != file.st_ino
                || l->forName.empty() || name.compare(0, l->forName.size(), l->forName) != 0
                || !processEnded(*l))
                continue;
            // Only a copy this user made is trusted: another user could put one in /tmp.
            const std::string copy = f + "/" + entry;
            struct stat cs;
            if (::lstat(copy.c_str(), &cs) != 0 || !S_ISREG(cs.st_mode) || cs.st_uid != ::geteuid())
                continue;
            // A save that wrote everything but did not get to remove its copy leaves nothing
            // to restore.
            if (cs.st_size == file.st_size) {
                std::string error, bytes;
                if (!current) {
                    current.emplace();
                    const FileDescriptor fd = openRegularFile(target, O_RDONLY, error);
                    if (!fd || !readAll(fd.get(), *current, err))
                        current->clear();
                }
                const FileDescriptor cfd = openRegularFile(copy, O_RDONLY, error);
                if (cfd && readAll(cfd.get(), bytes, err) && bytes == *current
                    && static_cast<off_t>(bytes.size()) == file.st_size) {
                    ::unlink(copy.c_str());
                    continue;
                }
            }
            if (!found || cs.st_mtim.tv_sec > newest.tv_sec
                || (cs.st_mtim.tv_sec == newest.tv_sec && cs.st_mtim.tv_nsec > newest.tv_nsec)) {
                found = copy;
                newest = cs.st_mtim;
            }
        }
    }
    return found;
}

} // namespace file_writing
