#pragma once

#include <string>

#include "core/load_check.h"
#include "platform/services.h"

// The warning for a file the user chose that is not there.
inline constexpr const char *kFileMissingText = "   指定されたファイルが存在しません。           ";

// The lines of the offer of an interrupted save that say what the file on disk is, and ask.
inline constexpr const char *kInterruptedFileCut =
    "   今のファイルは最後まで書き込まれておらず、途中で切れています。";
inline constexpr const char *kInterruptedFileUnknown =
    "   今のファイルが最後まで書き込まれたかどうかは分かりません。";
inline constexpr const char *kInterruptedRestoreQuestion =
    "   保存前の内容に戻しますか。（ｷｬﾝｾﾙ：今は何もせず、次に開くときにもう一度尋ねます）          "
    " ";
// The second question before the copy goes.
inline constexpr const char *kDiscardCutFile =
    "   今のファイルは途中で切れています。保存前の内容を削除すると、元に戻せなくなります。";
inline constexpr const char *kDiscardUnknownFile =
    "   "
    "今のファイルは途中で切れているかもしれません。保存前の内容を削除すると、元に戻せなくなります"
    "。";
inline constexpr const char *kDiscardCopyQuestion = "   保存前の内容を削除しますか。           ";

// A save in place that its program did not finish (killed, crashed, the power went) leaves
// the file part new and part old, and a whole copy of its old content beside it. Called
// before a file is read: when there is such a copy, the user is told whether the file on disk
// is cut (or that this cannot be told) and asked whether to put the old content back (はい),
// keep the file as it is and remove the copy (いいえ, asked once more, Enter keeping the
// copy), or leave both for the next opening (ｷｬﾝｾﾙ, Esc, the close box). A restore that fails
// is reported with the path and the system's reason, and the copy stays.
void offerInterruptedSave(Platform &pf, const std::string &path);

// Reads path with the load check into lines, for the main window's open and the merge
// window alike. A file that cannot be opened or read is reported with its path and the
// system's reason and gives ReadError; record, when given, keeps what the load found. A file
// that seems to be in another encoding than Shift-JIS (UTF-8, UTF-16) is named first with a
// question; いいえ gives ReadError too, so that the caller keeps what it had.
LoadOutcome readCheckedFile(Platform &pf, const std::string &path, ReadingMode mode,
                            TextLines &lines, LoadRecord *record = nullptr,
                            const LoadOptions &options = {});
