#pragma once

// Hooks by which the tests steer the writer (platform/posix_text_files.h) down paths that a
// test machine does not meet by itself. The program never calls them. The tests set them
// between saves (and before a journal's changes): the writer and the journal's thread read
// them without a lock.

// For the tests: take the named temporary file as if the file system refused O_TMPFILE.
void forceNamedTemporaryFiles(bool on);

// For the tests: failures the writer meets as if the system gave them (0: none).
struct WriterFaults {
    int folderSyncError = 0;    // the fsync of a folder (syncFolderFd): a save's after the
                                // rename, the journal's after it made or rewrote its file
    int attributeCopyError = 0; // copying an extended attribute to the new file
};
void injectWriterFaults(const WriterFaults &faults);

namespace file_writing {

// What the hooks above set, as the writer reads it.
bool namedTemporaryFilesForced();
const WriterFaults &injectedFaults();

} // namespace file_writing
