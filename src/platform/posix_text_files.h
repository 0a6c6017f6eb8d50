#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

// The folder that holds path: "." for a bare name, "/" for a name in the root.
std::string folderOf(const std::string &path);

// Replaces the file at path by bytes so that a failed write leaves the old file whole and a
// crash leaves nothing behind, keeping what the file is. This writer is ours rather than
// QSaveFile because on Qt 6.4 QSaveFile::commit() returns true after a short write on a full
// disk and replaces the file with a truncated one, and because a save also needs writes in
// place for hard-linked files and the copy that an interrupted save leaves.
// - A symbolic link is written through to the file it names, the link itself staying.
// - A file without any write bit (also for root), or one the user may not write, is refused
//   ("permission denied"); so is anything that is not a regular file (a named pipe, a device,
//   a socket, a folder).
// - Normally the bytes go to an unnamed file in the same folder (O_TMPFILE), which is synced,
//   given the old file's owner, group, extended attributes (the user's own, ACLs, security
//   labels) and mode, linked under a temporary name and renamed over the target; a named
//   temporary file is used only where the file system has no O_TMPFILE. A new file gets 0666
//   less the umask. A folder that cannot be synced after the rename is a note, not a failure.
// - A file with more than one name (hard links), one whose owner, group, extended attributes
//   or mode the user cannot give, or one in a folder the user cannot write is written in place
//   instead: a full copy of its old content is written and synced beside it first (in the
//   temporary folder when its own folder is not writable), the old file is restored from it
//   when writing in place fails, and the copy is removed afterwards.
// On failure error holds the system's reason.
// Its first use sets SIGXFSZ to be ignored, so that a write past the file size limit fails
// with EFBIG instead of ending the program.
// notes, when given, gets what a save that succeeded could not keep or make sure of: a
// set-user-ID or set-group-ID bit the kernel would not give back, a folder that could not be
// synced after the rename.
// The temporary files are named after the file, the machine and the process
// (".a.csv.celdo-new-HOST-PID-…", the whole copy of a write in place
// ".a.csv.celdo-old-HOST-PID-DEV-INO-nSIZE-SUM-…" with the size and checksum of the new content);
// each save first removes the new content that saves of ended processes of this machine left in the
// folder. Its parts live in platform/file_writing/.
// pointerWarning, when given and set, is called by a write in place of a file with several
// names when the pointer to the copy of its old content could not be left in
// $XDG_STATE_HOME/celdo/saves, before the file is written (TextFiles::setCopyPointerWarning).
bool writeFileAtomically(
    const std::string &path, const std::string &bytes, std::string &error,
    std::vector<std::string> *notes = nullptr,
    const std::function<void(const CopyPointerFailure &)> *pointerWarning = nullptr);

class PosixTextFiles : public TextFiles {
public:
    bool exists(const std::string &path) override;
    // Opens a regular file (after following links) for reading. Anything else is refused
    // before a byte is read, so that a named pipe or a device cannot block or feed the
    // program for ever.
    std::unique_ptr<ReadableFile> openRead(const std::string &path, std::string &error) override;
    using TextFiles::writeLines;
    bool writeLines(const std::string &path, const TextLines &lines, std::string &error,
                    LineEnds ends, std::vector<std::string> &notes) override;
    // stat() of the path: nothing when it cannot be looked at (gone, or a folder on the way
    // that is gone or closed to the user).
    std::optional<FileStamp> stamp(const std::string &path) override;
    // A copy of old content is offered when its process has ended, it lies beside the file or
    // in the temporary folder, this user made it, and the file is the one it was made of (same
    // device and inode, by whichever of its names it is opened: a name in another folder finds
    // it by the pointer the save left in $XDG_STATE_HOME/celdo/saves). A copy equal to the file,
    // and one whose save finished (the file holds the new content whose size and checksum the
    // copy's name records), is removed on the way. What ended processes left as new content,
    // beside the file and in the temporary folder, is removed too.
    std::optional<std::string> interruptedSaveCopy(const std::string &path) override;
    InterruptedFile interruptedFileState(const std::string &copy) override;
    // Writes the copy's content over the file in place, with no copy of the cut content: the
    // copy stays until the file holds it all, synced, and is removed then.
    bool restoreInterruptedSave(const std::string &path, const std::string &copy,
                                std::string &error) override;
    void discardInterruptedSave(const std::string &copy) override;
    void setCopyPointerWarning(std::function<void(const CopyPointerFailure &)> warn) override
    {
        m_pointerWarning = std::move(warn);
    }

private:
    std::function<void(const CopyPointerFailure &)> m_pointerWarning;
};
