/*
 * Serves file queries, reads and saves through POSIX calls. A read takes the descriptor
 * openRegularFile grants and gives it to a PosixReadableFile; a save joins the lines into one
 * string for writeFileAtomically. The interrupted-save methods hand their work to file_writing.
 * The one state kept between calls is m_pointerWarning, which a save passes on as it stands at
 * that moment.
 */
#include "platform/posix_text_files.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/file_writing/file_io.h"
#include "platform/file_writing/interrupted_save.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/system_reason.h"

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    // Works on the text alone: "a/b.csv" gives "a", and "a/b/" gives "a/b".
    return path.substr(0, slash);
}

namespace {

class PosixReadableFile : public ReadableFile {
public:
    explicit PosixReadableFile(FileDescriptor fd) : m_fd(std::move(fd)) {}

    // May return fewer bytes than asked for, and 0 at the end of the file, so callers read on
    // until 0. A call interrupted by a signal is repeated; any other error gives -1 and sets the
    // text errorText returns.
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

} // namespace

bool PosixTextFiles::exists(const std::string &path)
{
    // A loop of symbolic links is there too: opening it tells the loop.
    struct stat st;
    // stat follows links, so a link whose target is gone counts as not there.
    return ::stat(path.c_str(), &st) == 0 || errno == ELOOP;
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
    // The change time moves even when a program sets the modification time back after writing.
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

bool PosixTextFiles::writeLines(const std::string &path, const TextLines &lines, std::string &error,
                                LineEnds ends, std::vector<std::string> &notes)
{
    const std::string_view end = ends.bytes();
    std::string bytes;
    std::size_t total = 0;
    // Summed first so that the appending below needs no reallocation.
    for (std::string_view line : lines)
        total += line.size() + end.size();
    bytes.reserve(total);
    for (std::string_view line : lines) {
        bytes += line;
        bytes += end;
    }
    // Lines "a" and "bc" with "\n" make "a\nbc\n", 5 bytes, cut here to the 4 of "a\nbc". Without
    // lines there is no end to cut, and the subtraction would wrap below zero. A single empty line
    // comes out as an empty file, just as no lines do.
    if (!ends.afterLast && !lines.empty())
        bytes.resize(bytes.size() - end.size());
    return writeFileAtomically(path, bytes, error, &notes, &m_pointerWarning);
}

std::optional<std::string> PosixTextFiles::interruptedSaveCopy(const std::string &path)
{
    return file_writing::interruptedSaveCopy(path);
}

bool PosixTextFiles::restoreInterruptedSave(const std::string &path, const std::string &copy,
                                            std::string &error)
{
    return file_writing::restoreFromCopy(path, copy, error);
}

InterruptedFile PosixTextFiles::interruptedFileState(const std::string &copy)
{
    // Cut is answered only when the copy records the new content; otherwise the state stays
    // Unknown.
    return file_writing::copyRecordsNewContent(copy) ? InterruptedFile::Cut
                                                     : InterruptedFile::Unknown;
}

void PosixTextFiles::discardInterruptedSave(const std::string &copy)
{
    file_writing::removeCopy(copy);
}
