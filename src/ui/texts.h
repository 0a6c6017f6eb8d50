#pragma once

#include <string>

// Message texts that more than one window shows, each defined once. The blanks are part of
// the texts.

// The question a working window asks before it writes its work into the document.
inline constexpr const char *kSaveQuestion = "    保存しますか。           ";
// The record window's own save question (Enter in edit mode), with its own trailing blanks.
inline constexpr const char *kRecordSaveQuestion = "    保存しますか。              ";
// Find, find again and the replacement found no line that holds the text.
inline constexpr const char *kNotFound = "    検索文字はありませんでした。           ";
// A command that acts on a selected line or item was given with none selected.
inline constexpr const char *kSelectLine = "    項目を選択して下さい。           ";
// A path chosen for a new file holds no "." (pathHasNoDot): whether ".CSV" is appended.
inline constexpr const char *kAskExtension = "    拡張子(CSV)を付加しますか。           ";
// A file of the name chosen to write exists: whether it is replaced. shownPath is the path as
// the user reads it (UTF-8).
inline std::string askReplaceExisting(const std::string &shownPath)
{
    return "    " + shownPath + " は既に存在します。" + "\n\r" + "    置き換えますか。           ";
}
// A command whose memory cannot be had is refused and leaves the document as it was.
inline constexpr const char *kOutOfMemory =
    "   メモリが足りないため実行できませんでした。文書は変わっていません。           ";
