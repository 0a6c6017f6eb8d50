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

#include <charconv>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/system_reason.h"

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

namespace {

std::atomic<bool> g_forceNamedTemporary{false};
WriterFaults g_faults;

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
    if (g_faults.folderSyncError != 0) {
        err = g_faults.folderSyncError;
        return false;
    }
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

// The temporary files of a save are named after the file they are for and the process that
// made them, ".a.csv.celdo-new-HOST-1234-XXXXXX" for new content and, for the copy of the old
// content that a save in place makes, ".a.csv.celdo-old-HOST-1234-DEV-INO-XXXXXX" with the
// file's device and inode (kept by a write in place), so that a later start can tell which
// file a leftover belongs to and whether the process that left it still runs. The machine's
// name is part of it: in a shared folder a process number of another machine says nothing here.
constexpr std::string_view kMark = ".celdo-";
constexpr std::size_t kRandomChars = 6;

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name in front of the mark, cut (at a character's start) so that the whole name stays
// within the file system's limit of 255 bytes.
std::string namePart(const std::string &target, std::size_t tailSize)
{
    std::string name = baseName(target);
    const std::size_t room = NAME_MAX - 1 - kMark.size() - tailSize - 1 - kRandomChars;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

// Folder, dot, the file's name, mark, tail and "-", to which the six characters are added.
std::string temporaryStem(const std::string &folder, const std::string &target,
                          const std::string &tail)
{
    return folder + "/." + namePart(target, tail.size()) + std::string(kMark) + tail + "-";
}

// This machine's name as it can stand in a file name: letters, digits, ".", "_" and "-",
// at most 32 of them.
const std::string &machineName()
{
    static const std::string name = [] {
        char buf[256] = {};
        std::string out;
        if (::gethostname(buf, sizeof buf - 1) == 0) {
            for (const char *c = buf; *c && out.size() < 32; ++c) {
                const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')
                                   || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_' || *c == '-';
                out += plain ? *c : '_';
            }
        }
        return out.empty() ? std::string("localhost") : out;
    }();
    return name;
}

std::string processTag()
{
    return machineName() + "-" + std::to_string(::getpid());
}

std::string newContentTail()
{
    return "new-" + processTag();
}

std::string oldContentTail(const struct stat &file)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "-%llx-%llx", static_cast<unsigned long long>(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    return "old-" + processTag() + buf;
}

// A fresh name that nothing else uses yet (checked by the link itself).
std::string freshName(const std::string &stem, unsigned attempt)
{
    static unsigned counter = 0;
    static constexpr char kChars[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long n = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count())
                           ^ (++counter * 7919ULL) ^ (attempt * 104729ULL);
    std::string name = stem;
    for (std::size_t i = 0; i < kRandomChars; ++i) {
        name += kChars[n % 62];
        n /= 62;
    }
    return name;
}

// What a leftover's name says about it.
struct Leftover {
    std::string forName; // the file's name, perhaps cut
    bool oldContent = false;
    std::string machine;
    long pid = 0;
    unsigned long long dev = 0, ino = 0;
};

template <class T> bool number(std::string_view s, T &out, int base)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::optional<Leftover> parseLeftover(std::string_view entry)
{
    const std::size_t mark = entry.rfind(kMark);
    if (entry.empty() || entry.front() != '.' || mark == std::string_view::npos || mark < 1)
        return std::nullopt;
    Leftover l;
    l.forName = std::string(entry.substr(1, mark - 1));
    std::string_view rest = entry.substr(mark + kMark.size());
    if (rest.substr(0, 4) == "old-")
        l.oldContent = true;
    else if (rest.substr(0, 4) != "new-")
        return std::nullopt;
    rest.remove_prefix(4);
    // From the end, as the machine's name may hold "-" itself.
    const auto last = [&rest](std::string_view &field) {
        const std::size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos)
            return false;
        field = rest.substr(dash + 1);
        rest = rest.substr(0, dash);
        return true;
    };
    std::string_view random, ino, dev, pid;
    if (!last(random) || random.size() != kRandomChars)
        return std::nullopt;
    if (l.oldContent && !(last(ino) && last(dev) && number(ino, l.ino, 16) && number(dev, l.dev, 16)))
        return std::nullopt;
    if (!last(pid) || !number(pid, l.pid, 10) || rest.empty())
        return std::nullopt;
    l.machine = std::string(rest);
    return l;
}

std::string smallFile(const std::string &path)
{
    std::string error, out;
    const FileDescriptor fd = openRegularFile(path, O_RDONLY, error);
    char buf[256];
    const ssize_t n = fd ? ::read(fd.get(), buf, sizeof buf) : -1;
    if (n > 0)
        out.assign(buf, static_cast<std::size_t>(n));
    return out;
}

// Whether the process that made a leftover has ended. A process of that number that is not
// this program (the number was given again) has; one that is, one that cannot be looked at
// and one of another machine are taken as running, and their files are left alone.
bool processEnded(const Leftover &l)
{
    const long pid = l.pid;
    if (l.machine != machineName() || pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    const std::string theirs = smallFile("/proc/" + std::to_string(pid) + "/comm");
    const std::string mine = smallFile("/proc/self/comm");
    return !theirs.empty() && !mine.empty() && theirs != mine;
}

std::vector<std::string> entriesOf(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(d)) {
            if (e->d_name[0] == '.' && std::string_view(e->d_name).find(kMark) != std::string_view::npos)
                names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    return names;
}

// Removes the new content that saves of ended processes left in folder (a kill between the
// link and the rename). Copies of old content are not removed here: they may be all that is
// left of a file.
void removeLeftoverNewContent(const std::string &folder)
{
    for (const std::string &name : entriesOf(folder)) {
        const std::optional<Leftover> l = parseLeftover(name);
        if (l && !l->oldContent && processEnded(*l))
            ::unlink((folder + "/" + name).c_str());
    }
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

// Gives the new file fd the extended attributes of the old file at target (the user's own,
// ACLs, security labels) and no others (an ACL the folder's default would give it). False when
// one of them cannot be copied: the save then goes in place, which keeps them all.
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
        if (g_faults.attributeCopyError != 0)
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
    if (!g_forceNamedTemporary) {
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

void forceNamedTemporaryFiles(bool on)
{
    g_forceNamedTemporary = on;
}

void injectWriterFaults(const WriterFaults &faults)
{
    g_faults = faults;
}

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
                                std::string &error, LineEnd ends, std::vector<std::string> &notes)
{
    const std::string_view end = ends == LineEnd::Lf ? "\n" : "\r\n";
    std::string bytes;
    std::size_t total = 0;
    for (std::string_view line : lines)
        total += line.size() + end.size();
    bytes.reserve(total);
    for (std::string_view line : lines) {
        bytes += line;
        bytes += end;
    }
    return writeFileAtomically(path, bytes, error, &notes);
}

std::optional<std::string> PosixTextFiles::interruptedSaveCopy(const std::string &path)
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

bool PosixTextFiles::restoreInterruptedSave(const std::string &path, const std::string &copy,
                                            std::string &error)
{
    int err = 0;
    std::string bytes;
    const FileDescriptor fd = openRegularFile(copy, O_RDONLY, error);
    if (!fd)
        return false;
    if (!readAll(fd.get(), bytes, err)) {
        error = systemReason(err);
        return false;
    }
    if (!writeFileAtomically(path, bytes, error))
        return false;
    ::unlink(copy.c_str());
    return true;
}

void PosixTextFiles::discardInterruptedSave(const std::string &copy)
{
    ::unlink(copy.c_str());
}
