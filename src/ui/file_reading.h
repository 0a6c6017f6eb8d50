#pragma once

#include <string>

#include "core/load_check.h"
#include "platform/services.h"

// The warning for a file the user chose that is not there.
inline constexpr const char *kFileMissingText = "   指定されたファイルが存在しません。           ";

// A save in place that its program did not finish (killed, crashed, the power went) leaves
// the file part new and part old, and a whole copy of its old content beside it. Called
// before a file is read: when there is such a copy, the user is asked whether to put the old
// content back (はい) or keep the file as it is and remove the copy (いいえ). A restore that
// fails is reported with the path and the system's reason, and the copy stays.
void offerInterruptedSave(Platform &pf, const std::string &path);

// Reads path with the load check into lines, for the main window's open and the merge
// window alike. A file that cannot be opened or read is reported with its path and the
// system's reason and gives ReadError; record, when given, keeps what the load found. A file
// that seems to be in another encoding than Shift-JIS (UTF-8, UTF-16) is named first with a
// question; いいえ gives ReadError too, so that the caller keeps what it had.
LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            TextLines &lines, LoadRecord *record = nullptr,
                            const LoadOptions &options = {});
