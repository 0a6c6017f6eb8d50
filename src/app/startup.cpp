#include "app/startup.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/command_line.h"
#include "platform/codec.h"
#include "platform/services.h"
#include "ui/path_check.h"

std::string currentFolder()
{
    const char *pwd = std::getenv("PWD"); // NOLINT(concurrency-mt-unsafe): nothing calls setenv
    struct stat named {};
    struct stat here {};
    if (pwd && pwd[0] == '/' && ::stat(pwd, &named) == 0 && ::stat(".", &here) == 0
        && named.st_dev == here.st_dev && named.st_ino == here.st_ino)
        return pwd;
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return std::string(); // unknown: a relative path stays as it was given
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::optional<std::string> checkCommandLine(const std::vector<std::string> &params, Messages &msgs,
                                            TextFiles &files, const std::string &folder)
{
    if (params.size() > 1) {
        msgs.show(MsgKind::Warning, "   パラメータの設定が異常です。   ", MsgButtons::Abort);
        return std::nullopt;
    }
    if (params.empty())
        return std::string();
    // documentPath, the caption, the history and the remembered widths all take the full path:
    // a relative one would name another file from any other folder.
    const std::string file = absoluteCommandLinePath(params.front(), folder);
    if (file.empty())
        return std::string();
    if (!acceptPath(file, msgs))
        return std::nullopt;
    const std::string shown = displayPath(file).toStdString();
    if (!files.exists(file)) {
        msgs.show(MsgKind::Warning, "   " + shown + "の指定されたファイルが存在しません。   ",
                  MsgButtons::Abort);
        return std::nullopt;
    }
    return file;
}
