#include "platform/journal_store.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_writing/temporary_names.h"
#include "platform/own_folder.h"
#include "platform/system_reason.h"

namespace {

constexpr std::string_view kSuffix = ".journal";
// Marks a rewrite that has not yet taken the journal's place. It does not end in kSuffix, so
// ownerOf and leftJournals can tell the two apart.
constexpr std::string_view kNewSuffix = ".journal.new";
// Below this a journal is never rewritten: a snapshot of a small document on every change
// would cost more than it saves.
constexpr std::size_t kLeastRewrite = 64 * 1024;
// The first change not yet synced is synced this long after it at the latest; changes that
// come meanwhile share its sync.
constexpr std::chrono::milliseconds kSyncDelay(500);
// A journal larger than this is no journal of ours (a document is at most 2.5 MB).
constexpr off_t kLargestJournal = 256 * 1024 * 1024;

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// FNV-1a, 64 bits: the journal's name for the file, told apart by device, inode and path.
std::string fileHash(const journal::Header &h)
{
    // Device and inode are mixed in as raw bytes, so the name depends on their width in the
    // header. The result is always 16 hex digits, which ownerOf relies on.
    std::uint64_t x = 0xcbf29ce484222325ULL;
    const auto mix = [&x](const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (std::size_t k = 0; k < n; ++k) {
            x ^= b[k];
            x *= 0x100000001b3ULL;
        }
    };
    mix(&h.device, sizeof h.device);
    mix(&h.inode, sizeof h.inode);
    mix(h.path.data(), h.path.size());
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(x));
    return buf;
}

// The machine and process a journal's name carries.
std::optional<file_writing::Leftover> ownerOf(std::string_view name)
{
    std::string_view stem;
    if (endsWith(name, kNewSuffix))
        stem = name.substr(0, name.size() - kNewSuffix.size());
    else if (endsWith(name, kSuffix))
        stem = name.substr(0, name.size() - kSuffix.size());
    else
        return std::nullopt;
    // The hash has no dot, so the first one must be at 16; the machine's name may hold dots and
    // dashes, so the number follows the last dash. "0123456789abcdef.my-host.lan-1234.journal"
    // gives machine "my-host.lan" and process 1234.
    const std::size_t dot = stem.find('.');
    const std::size_t dash = stem.rfind('-');
    if (dot != 16 || dash == std::string_view::npos || dash <= dot + 1)
        return std::nullopt;
    file_writing::Leftover l;
    l.machine = std::string(stem.substr(dot + 1, dash - dot - 1));
    const std::string_view pid = stem.substr(dash + 1);
    // Nine digits at most, so that stol below cannot overflow even a 32-bit long and throw.
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != pid.npos)
        return std::nullopt;
    l.pid = std::stol(std::string(pid));
    return l;
}

// Goes on after short writes and interrupts. On false, part of the bytes may already be in the
// file, and errno says why.
bool writeAll(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        // A write of nothing sets no errno, so one is given here for the failure report.
        if (w == 0)
            errno = ENOSPC;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Puts a created or renamed name on the disk, which syncing the file alone does not promise.
// Errors are not reported.
void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Opens the journal's file name in the folder dir for appending, made 0600 when it is not
// there. The open itself takes O_NOFOLLOW and O_NONBLOCK: a link in its place is not
// followed, and a named pipe (whose open would wait for a reader for ever) does not block;
// anything but a regular file of the user's is refused before a byte is written, and only
// then is the file emptied. On failure -1, with error and reason saying why.
int openJournalFile(int dir, const std::string &name, int &error, std::string &reason)
{
    int fd;
    do {
        fd = ::openat(dir, name.c_str(),
                      O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    struct stat st;
    if (fd < 0) {
        error = errno;
        reason = systemReason(error);
        // A link answers ELOOP, a named pipe without a reader ENXIO, a socket ENXIO too.
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                reason = kSymbolicLinkReason;
            else if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
                reason = kNotRegularFileReason;
        }
        return -1;
    }
    error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        reason = systemReason(error);
    } else if (!S_ISREG(st.st_mode)) {
        reason = kNotRegularFileReason;
    } else if (st.st_uid != ::geteuid()) {
        reason = kOtherUsersReason;
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        if ((flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            || ::ftruncate(fd, 0) != 0 || ::fchmod(fd, 0600) != 0) {
            error = errno;
            reason = systemReason(error);
        } else {
            return fd;
        }
    }
    ::close(fd);
    return -1;
}

bool readFile(const std::string &path, std::string &out)
{
    // O_NONBLOCK keeps the open from hanging on a pipe and O_NOFOLLOW refuses a symbolic link. The
    // checks below use the open descriptor, so they hold for the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
              && st.st_size <= kLargestJournal;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        // A file that became shorter after fstat gives just the bytes that were read.
        out.resize(got);
    }
    ::close(fd);
    return ok;
}

} // namespace

JournalStore::JournalStore(std::string folder) : m_folder(std::move(folder))
{
    if (m_folder.empty())
        return;
    // A write past the file size limit (ulimit -f) fails with EFBIG and is told like a full
    // disk, rather than SIGXFSZ ending the program with the changes the journal holds.
    std::signal(SIGXFSZ, SIG_IGN);
    m_thread = std::thread([this] { run(); });
}

JournalStore::~JournalStore()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        // run() looks at m_stop only when the queue is empty, so jobs already queued are still
        // carried out and synced. The journal file stays on disk unless an Unbind job removed it.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::string JournalStore::defaultFolder()
{
    // NOLINTBEGIN(concurrency-mt-unsafe): nothing calls setenv, and this runs before threads
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/celdo";
    const char *home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    // The password database is asked only when HOME is missing or relative. An empty result turns
    // the whole store off.
    if (h.empty())
        if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
            h = pw->pw_dir;
    // NOLINTEND(concurrency-mt-unsafe)
    return h.empty() ? std::string() : h + "/.local/state/celdo";
}

// ---- journals left by other processes -----------------------------------------------------

std::vector<LeftJournal> JournalStore::leftJournals(const journal::Header *of)
{
    std::vector<std::pair<struct timespec, LeftJournal>> found;
    // Only the user's own real folder is read: through a link, or in another user's folder,
    // the cut rewrites removed below would be someone else's files.
    FolderRefusal refused;
    FileDescriptor folder = m_folder.empty() ? FileDescriptor()
                                             : openOwnFolder(m_folder, 1, false, refused);
    DIR *d = folder ? ::fdopendir(folder.get()) : nullptr;
    if (!d)
        return {};
    folder.release(); // the stream closes it
    std::vector<std::string> names;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the stream is this function's own
    while (const dirent *e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string &name : names) {
        const std::optional<file_writing::Leftover> owner = ownerOf(name);
        if (!owner || !file_writing::processEnded(*owner))
            continue;
        const std::string file = m_folder + "/" + name;
        if (endsWith(name, kNewSuffix)) {
            // A rewrite cut off: the journal it was to replace is whole.
            ::unlink(file.c_str());
            continue;
        }
        auto bytes = std::make_shared<std::string>();
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !readFile(file, *bytes))
            continue;
        journal::Parsed parsed = journal::parse(*bytes);
        if (!parsed.valid)
            continue;
        if (!of) {
            struct stat target;
            if (::stat(parsed.header.path.c_str(), &target) == 0
                || (errno != ENOENT && errno != ENOTDIR))
                continue;
        } else if (parsed.header.path != of->path) {
            // Under another name only with the same file and the content the journal started
            // from: an inode alone may have been freed and given to another file since. (No
            // inode: the file's stamp was not known, and no file is told by it.)
            const journal::Header &h = parsed.header;
            if (!h.content.known() || h.content != of->content || h.inode == 0 || !h.sameFile(*of))
                continue;
        }
        found.push_back({st.st_mtim, LeftJournal{file, std::move(bytes), std::move(parsed)}});
    }
    // Oldest first; journals written in the same nanosecond in the order of their names, so
    // that every listing gives the same order.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec < b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec < b.first.tv_nsec;
        return a.second.file < b.second.file;
    });
    std::vector<LeftJournal> out;
    out.reserve(found.size());
    for (auto &f : found)
        out.push_back(std::move(f.second));
    return out;
}

std::vector<LeftJournal> JournalStore::leftFor(const journal::Header &file)
{
    return leftJournals(&file);
}

std::vector<LeftJournal> JournalStore::orphans()
{
    return leftJournals(nullptr);
}

void JournalStore::removeLeft(const std::string &file)
{
    ::unlink(file.c_str());
}

// ---- this process's journal: the user interface's side ------------------------------------

void JournalStore::push(Job job)
{
    // Without a folder there is no thread to empty the queue, so jobs would only pile up.
    if (m_folder.empty())
        return;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void JournalStore::bind(const journal::Header &header)
{
    m_bound = true;
    m_journalBytes = 0;
    Job j;
    j.kind = Job::Kind::Bind;
    j.header = header;
    // Each bind and unbind gets a new number, by which takeFailure tells a failure of the present
    // journal from one of an earlier journal.
    j.generation = ++m_generation;
    push(std::move(j));
}

void JournalStore::unbind()
{
    m_bound = false;
    Job j;
    j.kind = Job::Kind::Unbind;
    j.generation = ++m_generation;
    push(std::move(j));
}

// doc and place must be the state after the change: a snapshot queued here replaces the whole
// journal, including the record queued just before it.
void JournalStore::append(const EditHistory::Change &change, const TextLines &doc,
                          EditHistory::Place place)
{
    if (!m_bound || m_folder.empty())
        return;
    Job j;
    j.kind = Job::Kind::Change;
    j.change = change.kind == EditHistory::Change::Kind::Recorded ? journal::Kind::Recorded
               : change.kind == EditHistory::Change::Kind::Undone ? journal::Kind::Undone
                                                                  : journal::Kind::Redone;
    j.from = change.from;
    j.count = change.count;
    j.lines = change.put; // the views only: the bytes stay shared
    j.at = change.at;
    j.then = change.then;
    // An estimate of the record's size, 40 bytes plus 4 for each line plus the text: 10 lines with
    // 200 bytes of text count as 280.
    m_journalBytes += 40 + 4 * change.put.size() + change.put.byteCount();
    push(std::move(j));
    const std::size_t docBytes = 40 + 4 * doc.size() + doc.byteCount();
    // A document of 1000 lines and 50,000 bytes counts as 54,040, so its journal is rewritten once
    // it passes 108,080. For a small document the limit is kLeastRewrite, 65,536.
    if (m_journalBytes > std::max(2 * docBytes, kLeastRewrite)) {
        Job s;
        s.kind = Job::Kind::Snapshot;
        s.lines = doc;
        s.at = place;
        push(std::move(s));
        // Set without waiting for the rewrite. If that fails, the next one is asked for only when
        // the count has passed the limit again.
        m_journalBytes = docBytes;
    }
}

// Takes over the bytes from "from" up to "to" of a left journal. They should be records without
// the header, as the writer thread puts a header of its own in front. Call it straight after bind:
// the job starts a new journal and drops what was appended before.
void JournalStore::adopt(const LeftJournal &left, std::size_t from, std::size_t to)
{
    if (!m_bound || m_folder.empty() || !left.bytes || from > to || to > left.bytes->size())
        return;
    Job j;
    j.kind = Job::Kind::Adopt;
    j.bytes = left.bytes->substr(from, to - from);
    j.leftFile = left.file;
    m_journalBytes += j.bytes.size();
    push(std::move(j));
}

void JournalStore::flush()
{
    if (m_folder.empty())
        return;
    std::unique_lock<std::mutex> lk(m_lock);
    // Ticket and job are made under one lock, so tickets follow the order of the queue: the second
    // flush waits until two are done, and by then all jobs queued before it have been handled. The
    // wait also ends when the sync failed; only takeFailure tells.
    const std::size_t ticket = ++m_flushesAsked;
    Job j;
    j.kind = Job::Kind::Flush;
    m_jobs.push_back(std::move(j));
    m_wake.notify_one();
    m_flushed.wait(lk, [this, ticket] { return m_flushesDone >= ticket; });
}

std::string JournalStore::currentFile()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_file;
}

void JournalStore::setFailureListener(std::function<void()> listener)
{
    // fail calls the listener under the same lock, so once this returns the former listener is no
    // longer running.
    const std::lock_guard<std::mutex> guard(m_lock);
    m_failureListener = std::move(listener);
}

std::optional<JournalFailure> JournalStore::takeFailure()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    std::optional<JournalFailure> f;
    f.swap(m_failure);
    // If the journal of generation 2 fails after bind has already moved on to 3, the failure
    // concerns a document no longer bound and is dropped.
    if (f && m_failureGeneration != m_generation)
        f.reset();
    return f;
}

// ---- the writer thread -----------------------------------------------------------------

void JournalStore::run()
{
    std::unique_lock<std::mutex> lk(m_lock);
    const auto woken = [this] { return !m_jobs.empty() || m_stop; };
    for (;;) {
        // The lock is held at the top of each turn. Only an empty queue leads to the stop, to a
        // sync that is due, or to waiting.
        if (m_jobs.empty()) {
            if (m_stop)
                break;
            if (m_unsynced) {
                // False means that m_syncBy passed with no job and no stop, so the sync is due.
                // The lock is let go meanwhile so that callers can go on queueing.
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
        // File work runs without the lock, so a slow disk does not hold up the caller, and fail
        // can take the lock itself.
        lk.unlock();
        handle(job);
        lk.lock();
        // Counted only after handle has returned, so the waiting flush sees its sync finished.
        if (job.kind == Job::Kind::Flush) {
            ++m_flushesDone;
            m_flushed.notify_all();
        }
    }
    lk.unlock();
    sync();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void JournalStore::handle(Job &job)
{
    switch (job.kind) {
    case Job::Kind::Bind:
        removeOwn();
        m_header = job.header;
        m_haveHeader = true;
        m_failed = false;
        m_boundGeneration = job.generation;
        break;
    case Job::Kind::Unbind:
        removeOwn();
        m_haveHeader = false;
        m_failed = false;
        m_boundGeneration = job.generation;
        break;
    case Job::Kind::Change: {
        if (!m_haveHeader || m_failed || !ensureOpen())
            break;
        std::string bytes;
        journal::appendChange(bytes, job.change, job.from, job.count, job.lines, job.at, job.then);
        writeBytes(bytes);
        break;
    }
    case Job::Kind::Snapshot: {
        // A rewrite that fails leaves the journal as it was, still appended to.
        if (!m_haveHeader || m_failed || !ensureOpen())
            break;
        std::string bytes;
        journal::appendHeader(bytes, m_header);
        journal::appendSnapshot(bytes, job.lines, job.at);
        // Written whole and synced beside the journal before it takes its name: a crash
        // before the rename leaves the old journal, after it the new one.
        const std::string fresh = m_file.substr(0, m_file.size() - kSuffix.size())
                                  + std::string(kNewSuffix);
        ::unlink(fresh.c_str());
        const int fd = ::open(
            fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            break;
        if (!writeAll(fd, bytes.data(), bytes.size()) || ::fdatasync(fd) != 0
            || ::rename(fresh.c_str(), m_file.c_str()) != 0) {
            ::close(fd);
            ::unlink(fresh.c_str());
            break;
        }
        syncFolder(m_folder);
        ::close(m_fd);
        m_fd = fd;
        m_unsynced = false;
        break;
    }
    case Job::Kind::Adopt:
        // Behind the header of the bound file, or behind the records of a journal adopted
        // before (the bind that precedes the offer removed whatever there was).
        if (!m_haveHeader || m_failed || !ensureOpen() || !writeBytes(job.bytes) || !sync())
            break; // the left journal stays: it is the only one that holds the changes
        // Ours holds its records now, on the disk.
        ::unlink(job.leftFile.c_str());
        break;
    case Job::Kind::Flush:
        sync();
        break;
    }
}

void JournalStore::removeOwn()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Cleared with the descriptor, so that run() does not wait for a sync of a file that is gone.
    m_unsynced = false;
    std::string file;
    {
        // Only this thread changes m_file, so it reads it elsewhere without the lock; the change
        // needs it because currentFile reads from the caller's thread.
        const std::lock_guard<std::mutex> guard(m_lock);
        file.swap(m_file);
    }
    if (!file.empty())
        ::unlink(file.c_str());
}

void JournalStore::fail(const std::string &path, int error)
{
    fail(path, error, systemReason(error));
}

void JournalStore::fail(const std::string &path, int error, const std::string &reason)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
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

bool JournalStore::prepareFolder()
{
    // Checked again for every journal made, and kept open for it: the journal is made in the
    // folder that was checked.
    FolderRefusal why;
    m_dir = openOwnFolder(m_folder, 1, true, why);
    if (!m_dir)
        fail(why.path, why.error, why.reason);
    return static_cast<bool>(m_dir);
}

bool JournalStore::ensureOpen()
{
    if (m_fd >= 0)
        return true;
    if (m_failed || !m_file.empty() || !prepareFolder())
        return false; // a journal that failed stays off until the document is bound again
    const std::string name = fileHash(m_header) + "." + file_writing::machineName() + "-"
                             + std::to_string(::getpid()) + std::string(kSuffix);
    const std::string file = m_folder + "/" + name;
    int error = 0;
    std::string reason;
    const int fd = openJournalFile(m_dir.get(), name, error, reason);
    if (fd < 0) {
        fail(file, error, reason);
        return false;
    }
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_file = file;
    }
    m_fd = fd;
    std::string header;
    journal::appendHeader(header, m_header);
    if (!writeBytes(header))
        return false;
    syncFolder(m_folder);
    return true;
}

bool JournalStore::writeBytes(const std::string &bytes)
{
    if (m_fd < 0)
        return false;
    if (!writeAll(m_fd, bytes.data(), bytes.size())) {
        // A record written in part ends what can be read back: nothing more is appended
        // behind it. m_file stays named, so ensureOpen makes no second journal.
        fail(m_file, errno);
        return false;
    }
    // Only the first write after a sync sets the time: writes at 0 and 300 ms are both due at 500
    // ms, so steady typing does not push the sync back.
    if (!m_unsynced) {
        m_unsynced = true;
        m_syncBy = std::chrono::steady_clock::now() + kSyncDelay;
    }
    return true;
}

bool JournalStore::sync()
{
    // With nothing unsynced this succeeds at once, so flush and the end of run() may call it at
    // any time, even with no journal open.
    if (m_unsynced && m_fd >= 0 && ::fdatasync(m_fd) != 0) {
        // What was written may not be on the disk: nothing behind it can be trusted either.
        fail(m_file, errno);
        return false;
    }
    m_unsynced = false;
    return true;
}
