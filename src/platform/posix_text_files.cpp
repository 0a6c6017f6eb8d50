#include "platform/posix_text_files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reason(int err)
{
    return std::strerror(err);
}

class PosixReadableFile : public ReadableFile {
public:
    explicit PosixReadableFile(int fd) : m_fd(fd) {}
    ~PosixReadableFile() override { ::close(m_fd); }
    PosixReadableFile(const PosixReadableFile &) = delete;
    PosixReadableFile &operator=(const PosixReadableFile &) = delete;

    std::ptrdiff_t read(char *buf, std::size_t n) override
    {
        for (;;) {
            const ssize_t r = ::read(m_fd, buf, n);
            if (r >= 0)
                return r;
            if (errno == EINTR)
                continue;
            m_error = reason(errno);
            return -1;
        }
    }

    std::string errorText() const override { return m_error; }

private:
    int m_fd;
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

bool writeAll(int fd, const char *data, std::size_t n, int &err)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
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
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

} // namespace

bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &error)
{
    ignoreFileSizeSignal();
    int err = 0;
    std::string target;
    if (!resolveLinks(path, target, err)) {
        error = reason(err);
        return false;
    }

    mode_t mode = newFileMode();
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        mode = old.st_mode & 07777;
    }

    const std::string folder = folderOf(target);
    std::string temp = folder + "/.celdo-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    const auto fail = [&](int e) {
        ::unlink(temp.c_str());
        error = reason(e);
        return false;
    };

    if (!writeAll(fd, bytes.data(), bytes.size(), err)) {
        ::close(fd);
        return fail(err);
    }
    // Permissions are kept where the file system has them; a folder without them (a FAT
    // stick) refuses fchmod, which must not stop the save.
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0 && errno != EINVAL) {
        err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errno);

    // The new name reaches the disk with the folder. The file is in place by now, so a
    // folder that cannot be synced (some network file systems) does not fail the save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool PosixTextFiles::exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::unique_ptr<ReadableFile> PosixTextFiles::openRead(const std::string &path, std::string &error)
{
    // O_NONBLOCK only for the open itself: a named pipe without a writer must not hang
    // the program before it can be looked at.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = reason(errno);
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = reason(errno);
        ::close(fd);
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        error = reason(EISDIR);
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<PosixReadableFile>(fd);
}

bool PosixTextFiles::writeLines(const std::string &path, const std::vector<std::string> &lines,
                                std::string &error)
{
    std::string bytes;
    std::size_t total = 0;
    for (const std::string &line : lines)
        total += line.size() + 2;
    bytes.reserve(total);
    for (const std::string &line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes, error);
}
