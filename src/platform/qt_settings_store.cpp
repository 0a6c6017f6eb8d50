#include "platform/qt_settings_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings.h"
#include "platform/file_descriptor.h"
#include "platform/posix_text_files.h"
#include "platform/system_reason.h"

namespace {

std::string userConfigFolder()
{
    // A relative $XDG_CONFIG_HOME is to be ignored.
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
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

} // namespace

QtSettingsStore::QtSettingsStore(const std::string &programPath)
{
    const std::string beside = settingsFileFor(programPath);
    const std::size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : beside.substr(0, slash + 1);
    if (::access(folder.c_str(), W_OK) == 0) {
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
