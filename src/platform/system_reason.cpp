#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

const char *const kNotRegularFileReason = "通常のファイルではありません";

std::string systemReason(int err)
{
    switch (err) {
    case ENOSPC:
        return "ディスクの空き領域が足りません";
    case EDQUOT:
        return "ディスクの使用量の上限を超えました";
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました";
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case ENOENT:
        return "ファイルまたはフォルダが見つかりません";
    case EISDIR:
        return "フォルダです";
    case ENOTDIR:
        return "パスの途中がフォルダではありません";
    case EFBIG:
        return "ファイルが大きすぎます";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます";
    case EIO:
        return "入出力エラーです";
    case EMLINK:
        return "リンクが多すぎます";
    case ELOOP:
        return "シンボリックリンクの段数が多すぎます";
    case EXDEV:
        return "別のデバイスをまたぐことはできません";
    default:
        return std::strerror(err);
    }
}
