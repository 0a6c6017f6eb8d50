#include "ui/path_check.h"

#include "platform/codec.h"

std::string pathTooLongText(const std::string &path)
{
    return std::string("   パス名が長すぎます。パス名は最大で２５５バイトです。") + kLfCr + "   "
           + displayPath(path).toStdString() + "           ";
}

bool acceptPath(const std::string &path, Messages &msgs)
{
    if (path.size() <= kMaxPathBytes)
        return true;
    msgs.show(MsgKind::Warning, pathTooLongText(path), MsgButtons::Abort);
    return false;
}
