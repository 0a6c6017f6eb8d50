#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"

// Replaces the file at path by bytes so that a failed write leaves the old file whole: the
// bytes go to a temporary file in the same folder, which is synced and renamed over the
// target. The old file's permissions are kept (a new file gets 0666 less the umask), and a
// symbolic link is written through to the file it names, the link itself staying. On failure
// the temporary file is removed and error holds the system's reason.
// Its first use sets SIGXFSZ to be ignored, so that a write past the file size limit fails
// with EFBIG instead of ending the program.
bool writeFileAtomically(const std::string &path, const std::string &bytes, std::string &error);

class PosixTextFiles : public TextFiles {
public:
    bool exists(const std::string &path) override;
    std::unique_ptr<ReadableFile> openRead(const std::string &path, std::string &error) override;
    bool writeLines(const std::string &path, const std::vector<std::string> &lines,
                    std::string &error) override;
};
