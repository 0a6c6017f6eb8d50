// writeFileAtomically (declared in platform/posix_text_files.h): the checks, then the
// rename path and the in-place path.
#include "platform/posix_text_files.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_writing/file_io.h"
#include "platform/file_writing/interrupted_save.h"
#include "platform/file_writing/saved_attributes.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/file_writing/writer_test_hooks.h"
#include "platform/system_reason.h"

using namespace file_writing;

namespace {

// The folder's entries reach the disk. A folder the user may write but not read cannot be
// opened for it; that is left as it is rather than failing a save that is otherwise done.
bool syncFolder(const std::string &folder, int &err)
{
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return errno == EACCES ? true : (err = errno, false);
    return syncFolderFd(dir.get(), err);
}

void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// Gives the unnamed file fd a name in folder, so that rename can put it in place.
bool linkUnnamed(int fd, const std::string &stem, std::string &name, int &err)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = freshName(stem, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT) {
            // No /proc: the direct form, which needs the right to look up files by handle.
            if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
                return true;
        }
        if (errno != EEXIST) {
            err = errno;
            return false;
        }
    }
    err = EEXIST;
    return false;
}

std::string unsyncedFolderNote(int err)
{
    return "フォルダの更新をディスクに確定できませんでした（" + systemReason(err)
           + "）。停電などがあると保存した内容が失われることがあります。";
}

enum class Replace { Done, Failed, InPlace };

// A new file in folder for the new content: an unnamed one (O_TMPFILE), or one under a
// temporary name, which named receives, where the file system has no O_TMPFILE. On failure
// the descriptor is empty and err holds why.
FileDescriptor createNewContentFile(const std::string &folder, const std::string &target,
                                    std::string &named, int &err)
{
    if (!namedTemporaryFilesForced()) {
        FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (fd)
            return fd;
        // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            err = errno;
            return fd;
        }
    }
    named = temporaryStem(folder, target, newContentTail()) + "XXXXXX";
    FileDescriptor fd(::mkostemp(named.data(), O_CLOEXEC));
    if (!fd)
        err = errno;
    return fd;
}

// Puts the synced new file fd over target: an unnamed file is first linked under a temporary
// name, which is then renamed over target; the folder is synced after the rename.
Replace renameOverTarget(FileDescriptor fd, std::string named, const std::string &folder,
                         const std::string &target, int &err, std::vector<std::string> &notes)
{
    if (named.empty()
        && !linkUnnamed(fd.get(), temporaryStem(folder, target, newContentTail()), named, err))
        return Replace::Failed;
    if (!fd.close(err)) {
        ::unlink(named.c_str());
        return Replace::Failed;
    }
    if (::rename(named.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(named.c_str());
        return Replace::Failed;
    }
    // The new content is in place; a folder that cannot be synced (some network and FUSE
    // file systems) leaves only the power-loss promise open, which the user is told.
    if (!syncFolder(folder, err))
        notes.push_back(unsyncedFolderNote(err));
    return Replace::Done;
}

// The new content in a new file, renamed over the target. InPlace when the old file's owner,
// group or mode cannot be given to the new one, or its folder cannot take a new file.
Replace replaceByRename(const std::string &target, const struct stat *old, mode_t mode,
                        const std::string &bytes, int &err, std::vector<std::string> &notes)
{
    const std::string folder = folderOf(target);
    std::string named;
    FileDescriptor fd = createNewContentFile(folder, target, named, err);
    if (!fd)
        return old && (err == EACCES || err == EPERM) ? Replace::InPlace : Replace::Failed;
    const auto discard = [&](Replace r) {
        fd.reset();
        if (!named.empty())
            ::unlink(named.c_str());
        return r;
    };

    if (!writeAllAt(fd.get(), bytes.data(), bytes.size(), 0, err))
        return discard(Replace::Failed);
    switch (giveOldFileTraits(fd.get(), target, old, mode, err)) {
    case Keeping::Kept:
        break;
    case Keeping::Refused:
        return discard(Replace::InPlace);
    case Keeping::Failed:
        return discard(Replace::Failed);
    }
    if (!syncFd(fd.get(), err))
        return discard(Replace::Failed);
    return renameOverTarget(std::move(fd), std::move(named), folder, target, err, notes);
}

// Gives the whole, synced copy at copy (in copyFolder) the name of a copy of old content, one
// that no other file bears; copy then holds that name.
bool nameAsOldContent(std::string &copy, const std::string &copyFolder, const std::string &target,
                      const struct stat &old, const std::string &newBytes, int &err)
{
    const std::string stem = temporaryStem(
        copyFolder, target, oldContentTail(old, newBytes.size(), contentChecksum(newBytes)));
    std::string whole;
    int r = -1;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        whole = freshName(stem, attempt);
        r = ::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, whole.c_str(), RENAME_NOREPLACE);
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) // a file system without it
            r = ::rename(copy.c_str(), whole.c_str());
        if (r == 0 || errno != EEXIST)
            break;
    }
    if (r != 0) {
        err = errno;
        return false;
    }
    copy = whole;
    return true;
}

// Told by a save in place when the pointer to its copy cannot be left (setCopyPointerWarning).
using PointerWarning = std::function<void(const CopyPointerFailure &)>;

// Writes and syncs a full copy of the old content of target before a write in place of
// newBytes; its name records their size and checksum, by which a later start tells a save
// that finished from one cut off. The copy lies beside the file, where the user finds it
// after a crash; a folder the user cannot write takes it in the temporary folder. Its path,
// or empty (and nothing left behind) with err set on failure. pointerWarning is told when the
// copy's pointer cannot be left for a file with several names.
std::string writeOldContentCopy(const std::string &target, const struct stat &old,
                                const std::string &oldBytes, const std::string &newBytes, int &err,
                                const PointerWarning *pointerWarning)
{
    const std::string folder = folderOf(target);
    const std::string copyFolder = ::access(folder.c_str(), W_OK | X_OK) == 0 ? folder
                                                                              : temporaryFolder();
    // The copy is written under a name for new content and takes the name of a copy of old
    // content only once it is whole and synced: a copy cut off by a kill is never offered
    // back in place of the file.
    std::string copy = temporaryStem(copyFolder, target, newContentTail()) + "XXXXXX";
    FileDescriptor copyFd(::mkostemp(copy.data(), O_CLOEXEC));
    if (!copyFd) {
        err = errno;
        return {};
    }
    bool ok = writeAllAt(copyFd.get(), oldBytes.data(), oldBytes.size(), 0, err)
              && syncFd(copyFd.get(), err);
    ok = copyFd.close(err) && ok;
    ok = ok && nameAsOldContent(copy, copyFolder, target, old, newBytes, err);
    ok = ok && syncFolder(copyFolder, err);
    if (!ok) {
        ::unlink(copy.c_str());
        return {};
    }
    // Without its pointer the copy is found by the file's names in its own folder alone: a
    // file with other names is told of, before it changes, so that the user knows where the
    // copy lies should the save be cut off.
    FolderRefusal why;
    if (!pointToCopy(copy, why) && old.st_nlink > 1 && pointerWarning && *pointerWarning)
        (*pointerWarning)(CopyPointerFailure{why.path, why.reason, copy});
    return copy;
}

// Reserves the blocks the new content needs beyond the old, so that a full disk stops the
// save before a byte of the file changes. A file system that cannot reserve passes.
bool reserveSpace(int fd, std::size_t newSize, std::size_t oldSize, int &err)
{
    if (newSize > oldSize
        && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINTR) {
        err = errno;
        return false;
    }
    return true;
}

// Writes bytes over the file's content from its start, cuts it to their length and syncs it.
bool overwrite(int fd, const std::string &bytes, int &err)
{
    bool written = writeAllAt(fd, bytes.data(), bytes.size(), 0, err);
    if (written && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
        written = false;
    }
    return written && syncFd(fd, err);
}

// Writes the new content into the old file itself, after a synced copy of its old content,
// from which the file is restored when the write fails.
bool writeInPlace(const std::string &target, const struct stat &old, const std::string &bytes,
                  std::string &error, std::vector<std::string> &notes,
                  const PointerWarning *pointerWarning)
{
    int err = 0;
    FileDescriptor fd = openRegularFile(target, O_RDWR, error);
    if (!fd)
        return false;
    std::string oldBytes;
    if (!readAll(fd.get(), oldBytes, err)) {
        error = systemReason(err);
        return false;
    }
    const std::string copy = writeOldContentCopy(target, old, oldBytes, bytes, err, pointerWarning);
    if (copy.empty()) {
        error = systemReason(err);
        return false;
    }
    if (!reserveSpace(fd.get(), bytes.size(), oldBytes.size(), err)) {
        removeCopy(copy);
        error = systemReason(err);
        return false;
    }

    if (!overwrite(fd.get(), bytes, err)) {
        int ignored = 0;
        const bool restored = overwrite(fd.get(), oldBytes, ignored);
        fd.reset();
        error = systemReason(err);
        if (restored)
            removeCopy(copy);
        else
            error += "（元の内容は " + copy + " にあります）";
        return false;
    }
    restoreModeAfterWrite(fd.get(), old.st_mode & 07777, notes);
    if (!fd.close(err)) {
        error = systemReason(err) + "（元の内容は " + copy + " にあります）";
        return false;
    }
    removeCopy(copy);
    return true;
}

// Whether the existing file old at target may be replaced; error holds why not. Anything
// but a regular file is refused, as replacing it by a regular file would break what it is.
bool mayReplace(const std::string &target, const struct stat &old, std::string &error)
{
    if (S_ISDIR(old.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    if (!S_ISREG(old.st_mode)) {
        error = kNotRegularFileReason;
        return false;
    }
    // No write bit at all is the owner's word that the file is not to change, which
    // root too respects; otherwise the user must be allowed to write it.
    if ((old.st_mode & 0222) == 0) {
        error = systemReason(EACCES);
        return false;
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        error = systemReason(errno);
        return false;
    }
    return true;
}

} // namespace

bool file_writing::overwriteInPlace(const std::string &target, const std::string &bytes, int &err)
{
    std::string error;
    struct stat old;
    int openErr = 0;
    FileDescriptor fd = openRegularFile(target, O_RDWR, error, &openErr);
    if (!fd) {
        err = openErr != 0 ? openErr : EINVAL;
        return false;
    }
    if (::fstat(fd.get(), &old) != 0) {
        err = errno;
        return false;
    }
    std::vector<std::string> notes;
    if (!reserveSpace(fd.get(), bytes.size(), static_cast<std::size_t>(old.st_size), err)
        || !overwrite(fd.get(), bytes, err))
        return false;
    restoreModeAfterWrite(fd.get(), old.st_mode & 07777, notes);
    return fd.close(err);
}

bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &error,
                         std::vector<std::string> *notesOut,
                         const std::function<void(const CopyPointerFailure &)> *pointerWarning)
{
    ignoreFileSizeSignal();
    std::vector<std::string> ignored;
    std::vector<std::string> &notes = notesOut ? *notesOut : ignored;
    int err = 0;
    std::string target;
    if (!resolveLinks(path, target, err)) {
        error = systemReason(err);
        return false;
    }
    removeLeftoverNewContent(folderOf(target));

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        error = systemReason(errno);
        return false;
    }
    if (exists) {
        if (!mayReplace(target, old, error))
            return false;
        // Replacing one name of a file with several would part it from the others.
        if (old.st_nlink > 1)
            return writeInPlace(target, old, bytes, error, notes, pointerWarning);
    }

    const mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
    switch (replaceByRename(target, exists ? &old : nullptr, mode, bytes, err, notes)) {
    case Replace::Done:
        return true;
    case Replace::InPlace:
        return writeInPlace(target, old, bytes, error, notes, pointerWarning);
    case Replace::Failed:
        break;
    }
    error = systemReason(err);
    return false;
}
