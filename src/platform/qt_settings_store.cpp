#include "platform/qt_settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings.h"
#include "platform/file_descriptor.h"
#include "platform/posix_text_files.h"
#include "platform/system_reason.h"

#ifndef CELDO_RELATIVE_DATA_DIR
#define CELDO_RELATIVE_DATA_DIR "share/celdo"
#endif

namespace {

std::string userConfigFolder()
{
    // A relative $XDG_CONFIG_HOME is to be ignored.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing calls setenv
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME"); // NOLINT(concurrency-mt-unsafe)
    return std::string(home && home[0] ? home : "") + "/.config";
}

// Creates every missing folder of path (private to the user, as config folders are).
bool makeFolders(const std::string &path, std::string &error)
{
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemReason(errno);
            return false;
        }
    }
    return true;
}

// An installed program: its folder is a "bin" beside the data folder that holds its help.
// Its settings belong to the user, not in a folder of programs on PATH that no package owns.
bool isInstalledLayout(const std::string &folder)
{
    const std::size_t slash = folder.rfind('/');
    if (folder.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "bin") != 0)
        return false;
    const std::string help = folder + "/../" CELDO_RELATIVE_DATA_DIR "/CELDO.HLP";
    struct stat st;
    return ::stat(help.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string runningProgramPath(const std::string &fallback)
{
    // The kernel's bytes: Qt gives an empty path for a folder whose name is not UTF-8 (a
    // Shift-JIS name from an archive made on Windows).
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
        return fallback;
    std::string path(buf, static_cast<std::size_t>(n));
    // A program file replaced while it runs (a rebuild) is named with this mark.
    constexpr std::string_view deleted = " (deleted)";
    if (path.size() > deleted.size() && path.ends_with(deleted)) {
        const std::string live = path.substr(0, path.size() - deleted.size());
        struct stat st;
        if (::stat(live.c_str(), &st) == 0)
            path = live;
    }
    return path;
}

QtSettingsStore::QtSettingsStore(const std::string &programPath)
{
    const std::string beside = settingsFileFor(programPath);
    const std::size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : beside.substr(0, slash + 1);
    const std::string programFolder = slash == std::string::npos ? "." : beside.substr(0, slash);
    if (!isInstalledLayout(programFolder) && ::access(folder.c_str(), W_OK) == 0) {
        m_path = beside;
        return;
    }
    const std::string name = slash == std::string::npos ? beside : beside.substr(slash + 1);
    m_createFolder = userConfigFolder() + "/celdo";
    m_path = m_createFolder + "/" + name;
}

SettingsText QtSettingsStore::read()
{
    SettingsText r;
    // Not blocking on a named pipe put in the settings file's place.
    int openErr = 0;
    const FileDescriptor fd = openRegularFile(m_path, O_RDONLY, r.error, &openErr);
    if (!fd) {
        if (openErr == ENOENT) {
            r.error.clear();
            return r; // Missing: the first start, or the folder is not made yet
        }
        r.state = SettingsText::State::Unreadable;
        return r;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.state = SettingsText::State::Unreadable;
            r.bytes.clear();
            r.error = systemReason(errno);
            return r;
        }
        if (n == 0)
            break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    r.state = SettingsText::State::Read;
    return r;
}

bool QtSettingsStore::write(const std::string &bytes, std::string &error)
{
    if (!m_createFolder.empty() && !makeFolders(m_createFolder, error))
        return false;
    return writeFileAtomically(m_path, bytes, error);
}
