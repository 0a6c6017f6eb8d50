/*
 * Builds absolute paths purely from their text, without asking the file system, and copies the
 * program's arguments into strings of their own.
 */
#include "core/command_line.h"

#include <string_view>

std::string absoluteCommandLinePath(const std::string &path, const std::string &folder)
{
    if (path.empty() || (path.front() != '/' && folder.empty()))
        return path;
    std::string whole;
    if (path.front() != '/') {
        whole.append(folder);
        whole.push_back('/');
    }
    whole.append(path);
    // With folder "/a" and path "./b//c", whole is "/a/./b//c" and out becomes "/a/b/c".
    std::string out;
    out.reserve(whole.size());
    std::size_t i = 0;
    while (i < whole.size()) {
        while (i < whole.size() && whole[i] == '/')
            ++i;
        std::size_t end = whole.find('/', i);
        if (end == std::string::npos)
            end = whole.size();
        // Empty when whole ends in "/": the skip above then reaches the end.
        const std::string_view step = std::string_view(whole).substr(i, end - i);
        if (!step.empty() && step != ".") {
            out.push_back('/');
            out.append(step);
        }
        i = end;
    }
    // No step was left, as for "/" or "/.": the root itself.
    if (out.empty())
        out.push_back('/');
    // A trailing "/" names a folder; keep it so the open refuses it as what it is.
    if (whole.size() > 1 && whole.back() == '/' && out.back() != '/')
        out += '/';
    return out;
}

std::vector<std::string> commandLineParameters(int argc, const char *const *argv)
{
    std::vector<std::string> params;
    // Starts behind the program name; a null entry ends the list early.
    for (int i = 1; i < argc && argv[i]; ++i)
        params.emplace_back(argv[i]);
    return params;
}
