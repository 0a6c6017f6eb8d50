#include "platform/posix_text_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/system_reason.h"

namespace {

std::atomic<bool> g_forceNamedTemporary{false};

class PosixReadableFile : public ReadableFile {
public:
    explicit PosixReadableFile(FileDescriptor fd) : m_fd(std::move(fd)) {}

    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        for (;;) {
            const ssize_t r = ::read(m_fd.get(), buf, n);
            if (r >= 0)
                return r;
            if (errno == EINTR)
                continue;
            m_error = systemReason(errno);
            return -1;
        }
    }

    std::string errorText() const override { return m_error; }

private:
    FileDescriptor m_fd;
    std::string m_error;
};

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file a path finally names: symbolic links are followed (also one that points to a
// file not yet there, which the write then creates), so the link itself stays a link.
bool resolveLinks(const std::string &path, std::string &target, int &err)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
        if (n < 0) {
            err = errno;
            return false;
        }
        if (static_cast<std::size_t>(n) >= sizeof buf) {
            err = ENAMETOOLONG;
            return false;
        }
        const std::string link(buf, static_cast<std::size_t>(n));
        target = !link.empty() && link.front() == '/' ? link : folderOf(target) + "/" + link;
    }
    err = ELOOP;
    return false;
}

mode_t newFileMode()
{
    // umask can only be read by setting it; the program has one thread.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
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
        data += w;
        at += w;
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

// fsync, where a file system that cannot sync (EINVAL) is taken as synced.
bool syncFd(int fd, int &err)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return true;
    err = errno;
    return false;
}

// The folder's entries reach the disk. A folder the user may write but not read cannot be
// opened for it; that is left as it is rather than failing a save that is otherwise done.
bool syncFolder(const std::string &folder, int &err)
{
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return errno == EACCES ? true : (err = errno, false);
    return syncFd(dir.get(), err);
}

void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

std::string temporaryFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// A fresh name for a file in folder that nothing else uses yet (checked by the link itself).
std::string freshName(const std::string &folder, unsigned attempt)
{
    static unsigned counter = 0;
    const auto now = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char buf[32];
    std::snprintf(buf, sizeof buf, ".celdo-%06llx",
                  (now ^ (static_cast<unsigned long long>(::getpid()) << 20) ^ (++counter * 7919ULL)
                   ^ attempt) & 0xFFFFFFULL);
    return folder + "/" + buf;
}

// Gives the unnamed file fd a name in folder, so that rename can put it in place.
bool linkUnnamed(int fd, const std::string &folder, std::string &name, int &err)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = freshName(folder, attempt);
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

enum class Replace { Done, Failed, InPlace };

// The new content in a new file, renamed over the target. InPlace when the old file's owner,
// group or mode cannot be given to the new one, or its folder cannot take a new file.
Replace replaceByRename(const std::string &target, const struct stat *old, mode_t mode,
                        const std::string &bytes, int &err)
{
    const std::string folder = folderOf(target);
    std::string named;
    FileDescriptor fd;
    if (!g_forceNamedTemporary) {
        fd = FileDescriptor(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
        if (!fd && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            err = errno;
            return old && (err == EACCES || err == EPERM) ? Replace::InPlace : Replace::Failed;
        }
    }
    if (!fd) {
        named = folder + "/.celdo-XXXXXX";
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
    if (::fchmod(fd.get(), mode) != 0) {
        // A file system without permissions (a FAT stick) refuses fchmod; what matters is
        // whether the new file comes out as the old one was.
        if (old && (::fstat(fd.get(), &now) != 0 || (now.st_mode & 07777) != mode))
            return discard(Replace::InPlace);
    }
    if (!syncFd(fd.get(), err))
        return discard(Replace::Failed);

    if (named.empty()) {
        if (!linkUnnamed(fd.get(), folder, named, err)) {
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
    return syncFolder(folder, err) ? Replace::Done : Replace::Failed;
}

// Writes the new content into the old file itself, after a synced copy of its old content,
// from which the file is restored when the write fails.
bool writeInPlace(const std::string &target, const struct stat &old, const std::string &bytes,
                  std::string &error)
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
    std::string copy = copyFolder + "/.celdo-XXXXXX";
    FileDescriptor copyFd(::mkostemp(copy.data(), O_CLOEXEC));
    if (!copyFd) {
        error = systemReason(errno);
        return false;
    }
    bool ok = writeAllAt(copyFd.get(), oldBytes.data(), oldBytes.size(), 0, err)
              && syncFd(copyFd.get(), err);
    ok = copyFd.close(err) && ok;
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
    if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 07777) != (old.st_mode & 07777))
        ::fchmod(fd.get(), old.st_mode & 07777);
    if (!fd.close(err)) {
        error = systemReason(err) + "（元の内容は " + copy + " にあります）";
        return false;
    }
    ::unlink(copy.c_str());
    return true;
}

} // namespace

void forceNamedTemporaryFiles(bool on)
{
    g_forceNamedTemporary = on;
}

bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &error)
{
    ignoreFileSizeSignal();
    int err = 0;
    std::string target;
    if (!resolveLinks(path, target, err)) {
        error = systemReason(err);
        return false;
    }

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
            return writeInPlace(target, old, bytes, error);
    }

    const mode_t mode = exists ? (old.st_mode & 07777) : newFileMode();
    switch (replaceByRename(target, exists ? &old : nullptr, mode, bytes, err)) {
    case Replace::Done:
        return true;
    case Replace::InPlace:
        return writeInPlace(target, old, bytes, error);
    case Replace::Failed:
        break;
    }
    error = systemReason(err);
    return false;
}

bool PosixTextFiles::exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<FileStamp> PosixTextFiles::stamp(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    s.changedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    s.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return s;
}

std::unique_ptr<ReadableFile> PosixTextFiles::openRead(const std::string &path, std::string &error)
{
    FileDescriptor fd = openRegularFile(path, O_RDONLY, error);
    if (!fd)
        return nullptr;
    return std::make_unique<PosixReadableFile>(std::move(fd));
}

bool PosixTextFiles::writeLines(const std::string &path, const TextLines &lines,
                                std::string &error)
{
    std::string bytes;
    std::size_t total = 0;
    for (std::string_view line : lines)
        total += line.size() + 2;
    bytes.reserve(total);
    for (std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes, error);
}
