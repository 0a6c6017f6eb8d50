/*
 * Checks a path's length in bytes before it is used and settles the name a save writes to, telling
 * the user of each refusal through Messages.
 */
#include "ui/path_check.h"

#include "core/new_file.h"
#include "platform/codec.h"
#include "ui/texts.h"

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

std::optional<std::string> acceptSaveName(const std::string &chosen, Messages &msgs)
{
    if (!acceptPath(chosen, msgs))
        return std::nullopt;
    std::string name = chosen;
    if (pathHasNoDot(name)
        && msgs.show(MsgKind::Information, kAskExtension, MsgButtons::YesNo) == MsgAnswer::Yes) {
        name += ".CSV";
        // The suffix adds four bytes, so a chosen name of 252 bytes passes the first check and is
        // refused here at 256.
        if (!acceptPath(name, msgs))
            return std::nullopt;
    }
    return name;
}
