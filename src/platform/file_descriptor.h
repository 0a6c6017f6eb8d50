#pragma once

#include <string>

// An open file descriptor that is closed when its holder goes, on whatever path that is.
// close() is for the places where the result of closing matters (a write whose last bytes
// the close may still fail); a close that EINTR cut off counts as done, as Linux has freed
// the descriptor by then.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Closes now, without a word on failure.
    void reset();
    // Hands the descriptor over (to a directory stream, say): this one holds none any more.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now; false, with err set to the system's error number, when the close failed.
    bool close(int &err);

private:
    int m_fd = -1;
};

// Opens path with access (O_RDONLY or O_RDWR) as a regular file, after following links.
// O_NONBLOCK for the open itself: a named pipe without a writer must not hang the program
// before it can be looked at; it is cleared once the file is known to be a regular one.
// Anything else is refused before a byte is read or written, so that a named pipe or a
// device cannot block or feed the program for ever. On failure error holds the reason, and
// openErr, when given, the system's error number if the open itself failed (0 otherwise),
// so that a caller can tell a missing file from one it may not read.
FileDescriptor openRegularFile(const std::string &path, int access, std::string &error,
                               int *openErr = nullptr);
