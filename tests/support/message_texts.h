#pragma once

// The fixed message texts that tests of more than one file expect, each written once. The
// blanks around each text belong to it: the boxes show them as they are. The texts are
// written here, not taken from the program's own constants, so that a test catches a text
// the program gets wrong; the namespace keeps them apart from those constants.

#include <string>

namespace texts {

// Questions.
inline const std::string kReturnQuestion = "    一覧画面に戻りますか。           ";
inline const std::string kSaveQuestion = "    保存しますか。           ";
inline const std::string kSaveChangesQuestion = "    変更を保存しますか。           ";
inline const std::string kQuitQuestion = "    終了しますか。           ";
inline const std::string kAddExtensionQuestion = "    拡張子(CSV)を付加しますか。           ";
inline const std::string kAddItemsQuestion =
    "    保存しますか（追加項目は先頭に追加されます）。           ";
inline const std::string kAddSpecialItemsQuestion =
    "    項目内容を \"1\" で保存しますか（追加項目は先頭に追加されます）。           ";
inline const std::string kDropBytesQuestion =
    "    このファイルには読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
    "    上書保存するとそれらは失われます。上書保存しますか。           ";

// Refusals.
inline const std::string kFileMissing = "   指定されたファイルが存在しません。           ";
inline const std::string kLineTooLong = "   文字数は最大で２５５文字です。           ";
inline const std::string kLineCountFull = "   ファイルの行数は最大で１００００行です。           ";
inline const std::string kInputLineTooLong =
    "   入力ファイルの文字数は最大で２５５文字です。           ";
inline const std::string kInputLineCountFull =
    "   入力ファイルの行数は最大で１００００行です。           ";
inline const std::string kSelectItem = "    項目を選択して下さい。           ";
inline const std::string kTooManyItems = "    ３２項目以上の追加はできません。           ";

// The line that ends every report of a faulty line, with the LF CR after it.
inline const std::string kRowZeroReminder = "   （ただし先頭行は 0 行です。）\n\r";

} // namespace texts
