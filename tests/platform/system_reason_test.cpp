/*
 * Checks the wording systemReason gives for error numbers: fixed Japanese texts for the common
 * ones, the system's own message for two others.
 */
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/system_reason.h"

TEST(SystemReason, CommonReasonsInJapaneseTheRestAsTheSystemSaysThem)
{
    // EACCES and EPERM share one text on purpose.
    const struct {
        int err;
        const char *text;
    } cases[] = {
        {ENOSPC, "ディスクの空き領域が足りません"},
        {EACCES, "アクセスが拒否されました"},
        {EPERM, "アクセスが拒否されました"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ENOENT, "ファイルまたはフォルダが見つかりません"},
        {EISDIR, "フォルダです"},
        {EFBIG, "ファイルが大きすぎます"},
        {ENAMETOOLONG, "ファイル名が長すぎます"},
        {EIO, "入出力エラーです"},
        {EMLINK, "リンクが多すぎます"},
        {ELOOP, "シンボリックリンクの段数が多すぎます"},
        {EXDEV, "別のデバイスをまたぐことはできません"},
        {EEXIST, "同じ名前のファイルが既にあります"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(systemReason(c.err), c.text) << c.err;
    // The expected text is fetched at run time, so the check does not depend on the C library's
    // wording.
    EXPECT_EQ(systemReason(ETXTBSY), std::strerror(ETXTBSY));
    EXPECT_EQ(systemReason(ESTALE), std::strerror(ESTALE));
}
