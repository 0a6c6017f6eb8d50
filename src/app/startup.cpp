#include "app/startup.h"

#include "platform/codec.h"
#include "platform/services.h"

std::string pathTooLongText(const std::string &path)
{
    return std::string("   パス名が長すぎます。パス名は最大で２５５バイトです。") + kLfCr + "   "
           + displayPath(path).toStdString() + "           ";
}

std::optional<std::string> checkCommandLine(const std::vector<std::string> &params,
                                            Messages &msgs, TextFiles &files)
{
    if (params.size() > 1) {
        msgs.show(MsgKind::Warning, "   パラメータの設定が異常です。   ", MsgButtons::Abort);
        return std::nullopt;
    }
    if (params.empty())
        return std::string();
    const std::string &file = params.front();
    if (file.empty())
        return std::string();
    if (file.size() > 255) {
        msgs.show(MsgKind::Warning, pathTooLongText(file), MsgButtons::Abort);
        return std::nullopt;
    }
    const std::string shown = displayPath(file).toStdString();
    if (!files.exists(file)) {
        msgs.show(MsgKind::Warning, "   " + shown + "の指定されたファイルが存在しません。   ",
                  MsgButtons::Abort);
        return std::nullopt;
    }
    return file;
}
