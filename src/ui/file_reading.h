#pragma once

#include <string>
#include <vector>

#include "core/load_check.h"
#include "platform/services.h"

// The warning for a file the user chose that is not there.
inline constexpr const char *kFileMissingText = "   指定されたファイルが存在しません。           ";

// Reads path with the load check into lines, for the main window's open and the merge
// window alike. A file that cannot be opened or read is reported with its path and the
// system's reason and gives ReadError; record, when given, keeps what the load found.
// When a save of the file in place was cut off by the end of its program, the user is first
// asked whether to put back the old content kept from it (はい) or keep the file as it is
// and remove that copy (いいえ); the file is then read as it stands.
LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            TextLines &lines, LoadRecord *record = nullptr,
                            const LoadOptions &options = {});
LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            std::vector<std::string> &lines, LoadRecord *record = nullptr,
                            const LoadOptions &options = {});
