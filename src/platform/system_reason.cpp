#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

const char *const kNotRegularFileReason = "通常のファイルではありません";
const char *const kSymbolicLinkReason = "シンボリックリンクです";
const char *const kOtherUsersReason = "ほかのユーザーのものです";

namespace {

// strerror_r in either form: the GNU one returns the text, the POSIX one writes it to buf.
[[maybe_unused]] const char *errorText(const char *text, const char *)
{
    return text;
}
[[maybe_unused]] const char *errorText(int failed, const char *buf)
{
    return failed == 0 ? buf : "Unknown error";
}

// The system's text for err, by strerror_r: strerror may hand back a static buffer that a
// call on another thread overwrites.
std::string systemText(int err)
{
    char buf[256] = {};
    return errorText(::strerror_r(err, buf, sizeof buf), buf);
}

} // namespace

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
    case EEXIST:
        return "同じ名前のファイルが既にあります";
    default:
        return systemText(err);
    }
}
