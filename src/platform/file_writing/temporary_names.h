#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "platform/file_descriptor.h"
#include "platform/own_folder.h"

// The temporary files of a save are named after the file they are for and the process that
// made them, ".a.csv.celdo-new-HOST-1234-XXXXXX" for new content and, for the copy of the old
// content that a save in place makes, ".a.csv.celdo-old-HOST-1234-DEV-INO-nSIZE-SUM-XXXXXX"
// with the file's device and inode (kept by a write in place) and the size and checksum of
// the new content the save is about to write, so that a later start can tell which file a
// leftover belongs to, whether the process that left it still runs, and whether the file
// holds the whole new content (the save finished but for removing its copy). A copy named
// without size and checksum (".a.csv.celdo-old-HOST-1234-DEV-INO-XXXXXX") is one whose save
// cannot be told finished. The machine's name is part of it: in a shared folder a process
// number of another machine says nothing here.
namespace file_writing {

std::string temporaryFolder();

// This machine's name as it can stand in a file name: letters, digits, ".", "_" and "-",
// at most 32 of them.
const std::string &machineName();

std::string baseName(const std::string &path);

// Folder, dot, the file's name, mark, tail and "-", to which the six characters are added.
std::string temporaryStem(const std::string &folder, const std::string &target,
                          const std::string &tail);

std::string newContentTail();
// The tail of the copy of file's old content, for a save that writes newSize bytes whose
// checksum is newSum.
std::string oldContentTail(const struct stat &file, std::size_t newSize, std::uint64_t newSum);

// The checksum of the new content that the copy's name records: 64 bits, eight bytes a step.
std::uint64_t contentChecksum(std::string_view bytes);

// A fresh name that nothing else uses yet (checked by the link itself).
std::string freshName(const std::string &stem, unsigned attempt);

// What a leftover's name says about it.
struct Leftover {
    std::string forName; // the file's name, perhaps cut
    bool oldContent = false;
    std::string machine;
    long pid = 0;
    unsigned long long dev = 0, ino = 0;
    // A copy of old content whose name records the size and checksum of the new content.
    bool recorded = false;
    unsigned long long newSize = 0;
    std::uint64_t newSum = 0;
};

std::optional<Leftover> parseLeftover(std::string_view entry);

// Whether the process that made a leftover has ended. A process of that number that is not
// this program (the number was given again) has; one that is, one that cannot be looked at
// and one of another machine are taken as running, and their files are left alone.
bool processEnded(const Leftover &l);

std::vector<std::string> entriesOf(const std::string &folder);

// The folder where a save in place leaves, beside the copy of the old content, a pointer to
// it: a symbolic link named as the copy, in $XDG_STATE_HOME/celdo/saves (by default
// ~/.local/state/celdo/saves), made 0700 when needed. By it a name of the file in another
// folder (a hard link elsewhere) finds the copy too. Empty when there is no such place.
std::string copyPointerFolder();
// That folder opened, when it and the celdo folder above it are the user's own real folders
// (openOwnFolder); made when missing with create.
FileDescriptor openCopyPointerFolder(bool create, FolderRefusal &why);
// Leaves the pointer to copy (a path from the root). False, with why saying which folder and
// why, when it cannot be made: the copy beside the file is still found by the file's own
// folder, but not by a name of the file in another folder.
bool pointToCopy(const std::string &copy, FolderRefusal &why);
// Removes copy and its pointer.
void removeCopy(const std::string &copy);

// The entries of the open folder dir (the descriptor stays the caller's) whose names carry
// the writer's mark.
std::vector<std::string> entriesOf(const FileDescriptor &dir);

// Removes the new content that saves of ended processes left in folder (a kill between the
// link and the rename). Copies of old content are not removed here: they may be all that is
// left of a file.
void removeLeftoverNewContent(const std::string &folder);

} // namespace file_writing
