#include "platform/journal_writer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_writing/file_io.h"
#include "platform/own_folder.h"
#include "platform/system_reason.h"

namespace {

// Below this a journal is never rewritten: a snapshot of a small document on every change
// would cost more than it saves.
constexpr std::size_t kLeastRewrite = 64 * 1024;
// The first change not yet synced is synced this long after it at the latest; changes that
// come meanwhile share its sync.
constexpr std::chrono::milliseconds kSyncDelay(500);

// Opens the journal's file name in the folder dir for appending, made 0600 when it is not
// there. The open itself takes O_NOFOLLOW and O_NONBLOCK: a link in its place is not
// followed, and a named pipe (whose open would wait for a reader for ever) does not block;
// anything but a regular file of the user's is refused before a byte is written, and only
// then is the file emptied. On failure an empty descriptor, with error and reason saying why.
FileDescriptor openJournalFile(int dir, const std::string &name, int &error, std::string &reason)
{
    int raw;
    do {
        raw = ::openat(dir, name.c_str(),
                       O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (raw < 0 && errno == EINTR);
    FileDescriptor fd(raw);
    struct stat st;
    if (!fd) {
        error = errno;
        reason = systemReason(error);
        // A link answers ELOOP, a named pipe without a reader ENXIO, a socket ENXIO too.
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                reason = kSymbolicLinkReason;
            else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
                reason = kNotRegularFileReason;
        }
        return fd;
    }
    error = 0;
    if (::fstat(fd.get(), &st) != 0) {
        error = errno;
        reason = systemReason(error);
    } else if (!S_ISREG(st.st_mode)) {
        reason = kNotRegularFileReason;
    } else if (st.st_uid != ::geteuid()) {
        reason = kOtherUsersReason;
    } else {
        const int flags = ::fcntl(fd.get(), F_GETFL);
        if ((flags >= 0 && ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            || ::ftruncate(fd.get(), 0) != 0 || ::fchmod(fd.get(), 0600) != 0) {
            error = errno;
            reason = systemReason(error);
        } else {
            return fd;
        }
    }
    return FileDescriptor();
}

} // namespace

JournalWriter::JournalWriter(JournalFolder folder) : m_folder(std::move(folder))
{
    if (m_folder.empty())
        return;
    // A write past the file size limit (ulimit -f) fails with EFBIG and is told like a full
    // disk, rather than SIGXFSZ ending the program with the changes the journal holds.
    std::signal(SIGXFSZ, SIG_IGN);
    m_thread = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// ---- the user interface's side ------------------------------------------------------------

void JournalWriter::push(Job job)
{
    if (m_folder.empty())
        return;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void JournalWriter::bind(const journal::Header &header)
{
    m_bound = true;
    m_journalBytes = 0;
    push(BindJob{header, ++m_generation});
}

void JournalWriter::unbind()
{
    m_bound = false;
    push(UnbindJob{++m_generation});
}

void JournalWriter::append(const EditHistory::Change &change, const TextLines &doc,
                           EditHistory::Place place)
{
    if (!m_bound || m_folder.empty())
        return;
    ChangeJob j;
    j.kind = change.kind == EditHistory::Change::Kind::Recorded ? journal::Kind::Recorded
             : change.kind == EditHistory::Change::Kind::Undone ? journal::Kind::Undone
                                                                : journal::Kind::Redone;
    j.from = change.from;
    j.count = change.count;
    j.lines = change.put; // the views only: the bytes stay shared
    j.at = change.at;
    j.then = change.then;
    m_journalBytes += 40 + 4 * change.put.size() + change.put.byteCount();
    push(std::move(j));
    const std::size_t docBytes = 40 + 4 * doc.size() + doc.byteCount();
    if (m_journalBytes > std::max(2 * docBytes, kLeastRewrite)) {
        push(SnapshotJob{doc, place});
        m_journalBytes = docBytes;
    }
}

void JournalWriter::takeOver(const CrashJournal &left, std::size_t from, std::size_t to)
{
    if (!m_bound || m_folder.empty() || !left.bytes || from > to || to > left.bytes->size())
        return;
    TakeOverJob j;
    j.bytes = left.bytes->substr(from, to - from);
    j.leftFile = left.file;
    m_journalBytes += j.bytes.size();
    push(std::move(j));
}

void JournalWriter::flush()
{
    if (m_folder.empty())
        return;
    std::unique_lock<std::mutex> lk(m_lock);
    const std::size_t ticket = ++m_flushesAsked;
    m_jobs.emplace_back(FlushJob{});
    m_wake.notify_one();
    m_flushed.wait(lk, [this, ticket] { return m_flushesDone >= ticket; });
}

std::string JournalWriter::currentFile()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_file;
}

void JournalWriter::setFailureListener(std::function<void()> listener)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_failureListener = std::move(listener);
}

std::optional<JournalFailure> JournalWriter::takeFailure()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    std::optional<JournalFailure> f;
    f.swap(m_failure);
    if (f && m_failureGeneration != m_generation)
        f.reset();
    return f;
}

// ---- the writer thread -----------------------------------------------------------------

void JournalWriter::run()
{
    std::unique_lock<std::mutex> lk(m_lock);
    const auto woken = [this] { return !m_jobs.empty() || m_stop; };
    for (;;) {
        if (m_jobs.empty()) {
            if (m_stop)
                break;
            if (m_unsynced) {
                if (!m_wake.wait_until(lk, m_syncBy, woken)) {
                    lk.unlock();
                    sync();
                    lk.lock();
                }
            } else {
                m_wake.wait(lk, woken);
            }
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lk.unlock();
        std::visit([this](const auto &j) { handle(j); }, job);
        lk.lock();
        if (std::holds_alternative<FlushJob>(job)) {
            ++m_flushesDone;
            m_flushed.notify_all();
        }
    }
    lk.unlock();
    sync();
    m_fd.reset();
}

void JournalWriter::handle(const BindJob &job)
{
    removeOwn();
    m_header = job.header;
    m_haveHeader = true;
    m_failed = false;
    m_boundGeneration = job.generation;
}

void JournalWriter::handle(const UnbindJob &job)
{
    removeOwn();
    m_haveHeader = false;
    m_failed = false;
    m_boundGeneration = job.generation;
}

void JournalWriter::handle(const ChangeJob &job)
{
    if (!m_haveHeader || m_failed || !ensureOpen())
        return;
    std::string bytes;
    journal::appendChange(bytes, job.kind, job.from, job.count, job.lines, job.at, job.then);
    writeBytes(bytes);
}

void JournalWriter::handle(const SnapshotJob &job)
{
    if (!m_haveHeader || m_failed || !ensureOpen())
        return;
    std::string bytes;
    journal::appendHeader(bytes, m_header);
    journal::appendSnapshot(bytes, job.lines, job.at);
    // Written whole and synced beside the journal before it takes its name: a crash before
    // the rename leaves the old journal, after it the new one.
    const std::string fresh = JournalFolder::rewriteFile(m_file);
    ::unlink(fresh.c_str());
    FileDescriptor fd(::open(
        fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd)
        return;
    int err = 0;
    if (!file_writing::writeAll(fd.get(), bytes.data(), bytes.size(), err)
        || ::fdatasync(fd.get()) != 0 || ::rename(fresh.c_str(), m_file.c_str()) != 0) {
        fd.reset();
        ::unlink(fresh.c_str());
        return;
    }
    m_fd = std::move(fd);
    m_unsynced = false;
    syncFolder();
}

void JournalWriter::handle(const TakeOverJob &job)
{
    // Behind the header of the bound file, or behind the records of a journal adopted before
    // (the bind that precedes the offer removed whatever there was).
    if (!m_haveHeader || m_failed || !ensureOpen() || !writeBytes(job.bytes) || !sync())
        return; // the left journal stays: it is the only one that holds the changes
    // Ours holds its records now, on the disk.
    ::unlink(job.leftFile.c_str());
}

void JournalWriter::handle(const FlushJob &)
{
    sync();
}

void JournalWriter::removeOwn()
{
    m_fd.reset();
    m_unsynced = false;
    std::string file;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        file.swap(m_file);
    }
    if (!file.empty())
        ::unlink(file.c_str());
}

void JournalWriter::fail(const std::string &path, int error)
{
    fail(path, error, systemReason(error));
}

void JournalWriter::fail(const std::string &path, int error, const std::string &reason)
{
    m_fd.reset();
    m_unsynced = false;
    if (m_failed)
        return;
    m_failed = true;
    const std::lock_guard<std::mutex> guard(m_lock);
    m_failure = JournalFailure{path, error, reason};
    m_failureGeneration = m_boundGeneration;
    if (m_failureListener)
        m_failureListener();
}

bool JournalWriter::prepareFolder()
{
    // Checked again for every journal made, and kept open for it: the journal is made in the
    // folder that was checked.
    FolderRefusal why;
    m_dir = m_folder.open(why);
    if (!m_dir)
        fail(why.path, why.error, why.reason);
    return static_cast<bool>(m_dir);
}

bool JournalWriter::ensureOpen()
{
    if (m_fd)
        return true;
    if (m_failed || !m_file.empty() || !prepareFolder())
        return false; // a journal that failed stays off until the document is bound again
    const std::string name = JournalFolder::journalName(m_header);
    const std::string file = m_folder.path() + "/" + name;
    int error = 0;
    std::string reason;
    FileDescriptor fd = openJournalFile(m_dir.get(), name, error, reason);
    if (!fd) {
        fail(file, error, reason);
        return false;
    }
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_file = file;
    }
    m_fd = std::move(fd);
    std::string header;
    journal::appendHeader(header, m_header);
    return writeBytes(header) && syncFolder();
}

bool JournalWriter::writeBytes(const std::string &bytes)
{
    if (!m_fd)
        return false;
    int err = 0;
    if (!file_writing::writeAll(m_fd.get(), bytes.data(), bytes.size(), err)) {
        // A record written in part ends what can be read back: nothing more is appended
        // behind it. m_file stays named, so ensureOpen makes no second journal.
        fail(m_file, err);
        return false;
    }
    if (!m_unsynced) {
        m_unsynced = true;
        m_syncBy = std::chrono::steady_clock::now() + kSyncDelay;
    }
    return true;
}

bool JournalWriter::sync()
{
    if (m_unsynced && m_fd && ::fdatasync(m_fd.get()) != 0) {
        // What was written may not be on the disk: nothing behind it can be trusted either.
        fail(m_file, errno);
        return false;
    }
    m_unsynced = false;
    return true;
}

bool JournalWriter::syncFolder()
{
    // The journal's name (or the rename of its rewrite) may not be on the disk: a crash could
    // lose the journal, so it is a failure as any other.
    int err = 0;
    if (file_writing::syncFolderFd(m_dir.get(), err))
        return true;
    fail(m_folder.path(), err);
    return false;
}
