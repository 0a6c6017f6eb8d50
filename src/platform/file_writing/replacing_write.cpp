#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_writing/file_io.h"
#include "platform/file_writing/saved_attributes.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/file_writing/writer_test_hooks.h"
#include "platform/posix_text_files.h"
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
    if (injectedFaults().folderSyncError != 0) {
        err = injectedFaults().folderSyncError;
        return false;
    }
    return syncFd(dir.get(), err);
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

// The new content in a new file, renamed over the target. InPlace when the old file's owner,
// group or mode cannot be given to the new one, or its folder cannot take a new file.
Replace replaceByRename(const std::string &target, const struct stat *old, mode_t mode,
                        const std::string &bytes, int &err, std::vector<std::string> &notes)
{
    const std::string folder = folderOf(target);
    std::string named;
    FileDescriptor fd;
    if (!namedTemporaryFilesForced()) {
        fd = FileDescriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
        if (!fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            err = errno;
            return old && (err == EACCES || err == EPERM) ? Replace::InPlace : Replace::Failed;
        }
    }
    if (!fd) {
        named = temporaryStem(folder, target, newContentTail()) + "XXXXXX";
        fd = FileDescriptor(::mkostemp(named.data(), O_CLOEXEC));
        if (!fd) {
            err = errno;
            return old && (err == EACCES || err == EPERM) ? Replace::InPlace : Replace::Failed;
        }
    }
    const auto discard = [&](Replace r) {
        fd.reset();
        if (!named.empty())
            ::unlink(named.c_str());
        return r;
    };

    if (!writeAllAt(fd.get(), bytes.data(), bytes.size(), 0, err))
        return discard(Replace::Failed);

    // Owner and group before the mode: a change of owner drops the set-user-ID bits.
    struct stat now;
    if (::fstat(fd.get(), &now) != 0) {
        err = errno;
        return discard(Replace::Failed);
    }
    if (old && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)
        && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
        return discard(Replace::InPlace);
    if (old && !copyAttributes(target, fd.get()))
        return discard(Replace::InPlace);
    // A file system without permissions (a FAT stick) refuses fchmod, and the kernel drops
    // the set-group-ID bit without a word for a group the user is not in; what matters is
    // whether the new file comes out as the old one was.
    ::fchmod(fd.get(), mode);
    if (old && (::fstat(fd.get(), &now) != 0 || (now.st_mode & 07777) != mode))
        return discard(Replace::InPlace);
    if (!syncFd(fd.get(), err))
        return discard(Replace::Failed);

    if (named.empty()) {
        if (!linkUnnamed(fd.get(), temporaryStem(folder, target, newContentTail()), named, err)) {
            named.clear();
            return discard(Replace::Failed);
        }
    }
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

// Writes the new content into the old file itself, after a synced copy of its old content,
// from which the file is restored when the write fails.
bool writeInPlace(const std::string &target, const struct stat &old, const std::string &bytes,
                  std::string &error, std::vector<std::string> &notes)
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

    // The copy lies beside the file, where the user finds it after a crash; a folder the
    // user cannot write takes it in the temporary folder.
    const std::string folder = folderOf(target);
    const std::string copyFolder
        = ::access(folder.c_str(), W_OK | X_OK) == 0 ? folder : temporaryFolder();
    // The copy is written under a name for new content and takes the name of a copy of old
    // content only once it is whole and synced: a copy cut off by a kill is never offered
    // back in place of the file.
    std::string copy = temporaryStem(copyFolder, target, newContentTail()) + "XXXXXX";
    FileDescriptor copyFd(::mkostemp(copy.data(), O_CLOEXEC));
    if (!copyFd) {
        error = systemReason(errno);
        return false;
    }
    bool ok = writeAllAt(copyFd.get(), oldBytes.data(), oldBytes.size(), 0, err)
              && syncFd(copyFd.get(), err);
    ok = copyFd.close(err) && ok;
    if (ok) {
        const std::string stem = temporaryStem(copyFolder, target, oldContentTail(old));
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
        if (r == 0) {
            copy = whole;
        } else {
            err = errno;
            ok = false;
        }
    }
    ok = ok && syncFolder(copyFolder, err);
    // A full disk must stop the save before a byte of the file changes.
    if (ok && bytes.size() > oldBytes.size()
        && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINTR) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(copy.c_str());
        error = systemReason(err);
        return false;
    }

    bool written = writeAllAt(fd.get(), bytes.data(), bytes.size(), 0, err);
    if (written && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
        err = errno;
        written = false;
    }
    written = written && syncFd(fd.get(), err);
    if (!written) {
        int ignored = 0;
        const bool restored = writeAllAt(fd.get(), oldBytes.data(), oldBytes.size(), 0, ignored)
                              && ::ftruncate(fd.get(), static_cast<off_t>(oldBytes.size())) == 0
                              && syncFd(fd.get(), ignored);
        fd.reset();
        error = systemReason(err);
        if (restored)
            ::unlink(copy.c_str());
        else
            error += "（元の内容は " + copy + " にあります）";
        return false;
    }
    // A write by anyone but root drops the set-user-ID and set-group-ID bits; they come back
    // where the user may set them.
    struct stat st;
    if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 07777) != (old.st_mode & 07777)) {
        ::fchmod(fd.get(), old.st_mode & 07777);
        // Not the owner, or not in the file's group: the kernel keeps the bits off.
        if (::fstat(fd.get(), &st) == 0) {
            const mode_t lost = old.st_mode & ~st.st_mode & (S_ISUID | S_ISGID);
            if (lost)
                notes.push_back(lostModeNote(lost));
        }
    }
    if (!fd.close(err)) {
        error = systemReason(err) + "（元の内容は " + copy + " にあります）";
        return false;
    }
    ::unlink(copy.c_str());
    return true;
}

} // namespace

bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &error,
                         std::vector<std::string> *notesOut)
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
        // Replacing one name of a file with several would part it from the others.
        if (old.st_nlink > 1)
            return writeInPlace(target, old, bytes, error, notes);
    }

    const mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
    switch (replaceByRename(target, exists ? &old : nullptr, mode, bytes, err, notes)) {
    case Replace::Done:
        return true;
    case Replace::InPlace:
        return writeInPlace(target, old, bytes, error, notes);
    case Replace::Failed:
        break;
    }
    error = systemReason(err);
    return false;
}
