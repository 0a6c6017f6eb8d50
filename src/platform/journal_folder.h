#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/journal.h"
#include "platform/file_descriptor.h"
#include "platform/own_folder.h"

// A journal another process left: its file and what it holds.
struct CrashJournal {
    std::string file;
    std::shared_ptr<const std::string> bytes; // what parsed points into
    journal::Parsed parsed;
};

// The folder of the program's crash journals, one folder of the user's own (0700, each
// journal 0600). A journal is named after its document's file (a hash of its device, inode
// and path) and after the machine and the process that writes it,
// "0123456789abcdef.HOST-1234.journal", so that a later start can tell whose it is and
// whether that process still runs: the journal of a running process is never read as a left
// one, nor touched. The folder is used only when it is the user's own real folder
// (openOwnFolder): one that is a symbolic link or another user's is neither read nor
// written, and nothing is removed in it.
class JournalFolder {
public:
    // path: where the journals live; empty: no journal is kept, and none is found.
    explicit JournalFolder(std::string path);

    // $XDG_STATE_HOME/celdo, by default ~/.local/state/celdo.
    static std::string defaultPath();
    const std::string &path() const { return m_path; }
    bool empty() const { return m_path.empty(); }

    // The journals that ended processes of this user on this machine left for the file that
    // file names, oldest first (by their last write): those whose header names its path, and
    // those of another path that started from the content file records on the same file
    // (device and inode): the file opened by another of its links, or renamed since. A
    // journal's rewrite that an ended process left cut off is removed on the way (the journal
    // it was to replace is whole).
    std::vector<CrashJournal> crashJournalsFor(const journal::Header &file) const;
    // Those left for files that no longer exist, oldest first.
    std::vector<CrashJournal> orphans() const;
    void removeCrashJournal(const std::string &file) const;

    // The name of this process's journal of the file header names (in the folder).
    static std::string journalName(const journal::Header &header);
    // The file a rewrite of the journal file is written to, beside it, until it is renamed
    // over it.
    static std::string rewriteFile(const std::string &file);
    // The folder opened, the user's own real folder closed to others, made when missing; an
    // empty descriptor when it cannot be used, why saying which folder and why.
    FileDescriptor open(FolderRefusal &why) const;

private:
    // of: those for that file; nullptr: those whose file is gone.
    std::vector<CrashJournal> crashJournals(const journal::Header *of) const;

    std::string m_path;
};
