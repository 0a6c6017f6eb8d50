#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "core/edit_history.h"
#include "core/journal.h"
#include "core/text_lines.h"
#include "platform/file_descriptor.h"
#include "platform/journal_folder.h"

// Why this process's journal could not be written: the file (or the folder), errno (0 when
// the file or folder was there but refused) and the reason the warning gives: the system's,
// or why the file or folder is not used (a symbolic link, not a regular file or not a folder,
// another user's).
struct JournalFailure {
    std::string path;
    int error = 0;
    std::string reason;
};

// This process's crash journal of its document, in the journals' folder, written on a thread
// of its own: the user interface hands each change over (the lines it put in are shared, not
// copied) and goes on, and the thread writes the records and syncs them with fdatasync at
// most half a second after the first change not yet synced, one sync for a whole burst. A
// journal that has grown past twice the document's size is rewritten as one snapshot of the
// document, written beside it, synced and renamed over it, so that a crash during the rewrite
// leaves the old journal or the new one whole. Nothing here blocks the user interface but
// flush(), which tests and the exit wait for.
class JournalWriter {
public:
    // folder: where the journal is written; an empty one: no journal is kept.
    explicit JournalWriter(JournalFolder folder);
    ~JournalWriter(); // writes and syncs what was handed over, then ends the thread
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // The document is bound to the file header names; its journal is made at the first
    // change. Whatever journal there was goes first.
    void bind(const journal::Header &header);
    // No document (a load that failed): the journal goes and nothing more is journaled.
    void unbind();
    // The document holds what its file holds (a save over it): the journal goes; a later
    // change starts one again, for the file header names now.
    void rebind(const journal::Header &header) { bind(header); }
    // A change the history made; doc is the document after it and place where the user
    // stands, for a snapshot.
    void append(const EditHistory::Change &change, const TextLines &doc, EditHistory::Place place);
    // Appends to the journal the records of a left journal that was replayed into the
    // document (bytes [from, to) of it), then removes the left one. Journals replayed one
    // after the other on the same document are adopted in that order.
    void takeOver(const CrashJournal &left, std::size_t from, std::size_t to);
    // Waits until everything handed over is written and synced.
    void flush();
    // The journal's file, once made (for the tests).
    std::string currentFile();

    // ---- a journal that cannot be written
    // When the journal of the bound document cannot be made, written or synced (a full disk,
    // a folder that is not the user's, a folder whose fsync fails), journaling stops for
    // that document until it is bound again. The first failure is kept for takeFailure and
    // listener is called on the journal's thread (with the writer's lock held: it must only
    // post to its own thread). A folder that is a symbolic link or another user's is a
    // failure of the folder, and nothing is made in it.
    void setFailureListener(std::function<void()> listener);
    // The failure of the document bound now, once; nothing afterwards, nor for a failure of a
    // document bound before.
    std::optional<JournalFailure> takeFailure();

private:
    // The jobs the user interface hands to the thread, each handled by its own handle().
    struct BindJob {
        journal::Header header;
        std::size_t generation = 0;
    };
    struct UnbindJob {
        std::size_t generation = 0;
    };
    struct ChangeJob {
        journal::Kind kind = journal::Kind::Recorded;
        std::size_t from = 0, count = 0;
        TextLines lines;
        EditHistory::Place at, then;
    };
    struct SnapshotJob {
        TextLines lines;
        EditHistory::Place at;
    };
    struct TakeOverJob {
        std::string bytes;
        std::string leftFile;
    };
    struct FlushJob {};
    using Job = std::variant<BindJob, UnbindJob, ChangeJob, SnapshotJob, TakeOverJob, FlushJob>;

    void push(Job job);
    void run();
    // The journal of the document bound before goes; the next change starts one for this one.
    void handle(const BindJob &job);
    // The journal goes, and nothing more is journaled until the next bind.
    void handle(const UnbindJob &job);
    // The change's record appended (behind the header, when it makes the journal).
    void handle(const ChangeJob &job);
    // The journal rewritten as the header and the snapshot; one that fails leaves the journal
    // as it was, still appended to.
    void handle(const SnapshotJob &job);
    // The left journal's records appended and synced; only then is the left one removed.
    void handle(const TakeOverJob &job);
    // Everything written so far synced.
    void handle(const FlushJob &job);
    void removeOwn();
    // The journal's file opened (made, with its header, when it is not yet).
    bool ensureOpen();
    bool writeBytes(const std::string &bytes);
    bool sync();
    // The names made or renamed in the folder synced; a failure stops journaling, told.
    bool syncFolder();
    // Journaling stops for the document bound; the first failure is told.
    void fail(const std::string &path, int error);
    void fail(const std::string &path, int error, const std::string &reason);
    // Opens (and makes, when missing) the folder, the user's own and closed to others, into
    // m_dir; false when it cannot be used.
    bool prepareFolder();

    const JournalFolder m_folder;
    // The user interface's side: whether a document is bound, and the bytes its journal is
    // taken to hold, for the rewrite.
    bool m_bound = false;
    std::size_t m_journalBytes = 0;
    // Counts binds and unbinds, so that a failure is told only for the document it was of.
    std::size_t m_generation = 0;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_flushed;
    std::deque<Job> m_jobs;
    bool m_stop = false;
    std::size_t m_flushesAsked = 0, m_flushesDone = 0;
    std::function<void()> m_failureListener;
    std::optional<JournalFailure> m_failure;
    std::size_t m_failureGeneration = 0;

    // The writer thread's own.
    journal::Header m_header;
    bool m_haveHeader = false;
    std::string m_file; // guarded by m_lock for currentFile()
    FileDescriptor m_fd;
    bool m_unsynced = false;
    std::chrono::steady_clock::time_point m_syncBy;
    FileDescriptor m_dir;  // the folder, as it was checked when the journal was made
    bool m_failed = false; // journaling stopped until the next bind
    std::size_t m_boundGeneration = 0;

    std::thread m_thread;
};
