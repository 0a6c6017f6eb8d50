/*
 * Owns a descriptor by its number, with -1 for none, and opens regular files through such an
 * owner, so that each early return after the open closes what it got.
 */
#include "platform/file_descriptor.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_reason.h"

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept
{
    // A self-move would otherwise close the descriptor and leave -1 in its place.
    if (this != &other) {
        reset();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FileDescriptor::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FileDescriptor::close(int &err)
{
    const int fd = m_fd;
    // Given up before the call, so that the destructor cannot close the same number again, which
    // may by then belong to another file.
    m_fd = -1;
    if (::close(fd) == 0 || errno == EINTR)
        return true;
    err = errno;
    return false;
}

FileDescriptor openRegularFile(const std::string &path, int access, std::string &error,
                               int *openErr)
{
    if (openErr)
        *openErr = 0;
    int raw;
    do {
        raw = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK);
    } while (raw < 0 && errno == EINTR);
    FileDescriptor fd(raw);
    if (!fd) {
        if (openErr)
            *openErr = errno;
        error = systemReason(errno);
        return fd;
    }
    struct stat st;
    // Asks the open descriptor, not the path, which may name another file by now.
    if (::fstat(fd.get(), &st) != 0) {
        error = systemReason(errno);
        return FileDescriptor();
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe blocks, a device like /dev/zero never ends, a folder cannot be read.
        error = S_ISDIR(st.st_mode) ? systemReason(EISDIR) : std::string(kNotRegularFileReason);
        return FileDescriptor();
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
