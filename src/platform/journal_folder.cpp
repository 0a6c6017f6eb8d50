#include "platform/journal_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_writing/file_io.h"
#include "platform/file_writing/temporary_names.h"

namespace {

constexpr std::string_view kSuffix = ".journal";
constexpr std::string_view kNewSuffix = ".journal.new";
// A journal larger than this is no journal of ours (a document is at most 2.5 MB).
constexpr off_t kLargestJournal = 256 * 1024 * 1024;

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// FNV-1a, 64 bits: the journal's name for the file, told apart by device, inode and path.
std::string fileHash(const journal::Header &h)
{
    std::uint64_t x = 0xcbf29ce484222325ULL;
    const auto mix = [&x](const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        for (std::size_t k = 0; k < n; ++k) {
            x ^= b[k];
            x *= 0x100000001b3ULL;
        }
    };
    mix(&h.device, sizeof h.device);
    mix(&h.inode, sizeof h.inode);
    mix(h.path.data(), h.path.size());
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(x));
    return buf;
}

// The machine and process a journal's name carries.
std::optional<file_writing::Leftover> ownerOf(std::string_view name)
{
    std::string_view stem;
    if (endsWith(name, kNewSuffix))
        stem = name.substr(0, name.size() - kNewSuffix.size());
    else if (endsWith(name, kSuffix))
        stem = name.substr(0, name.size() - kSuffix.size());
    else
        return std::nullopt;
    const std::size_t dot = stem.find('.');
    const std::size_t dash = stem.rfind('-');
    if (dot != 16 || dash == std::string_view::npos || dash <= dot + 1)
        return std::nullopt;
    file_writing::Leftover l;
    l.machine = std::string(stem.substr(dot + 1, dash - dot - 1));
    const std::string_view pid = stem.substr(dash + 1);
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != pid.npos)
        return std::nullopt;
    l.pid = std::stol(std::string(pid));
    return l;
}

// The journal at path read whole, when it is a regular file of the user's (not reached
// through a link) no larger than a journal of ours. A read that fails part way gives what it
// read: the journal parses as one cut off there.
bool readFile(const std::string &path, std::string &out)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return false;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || st.st_size > kLargestJournal)
        return false;
    int err = 0;
    file_writing::readAll(fd.get(), out, err);
    return true;
}

} // namespace

JournalFolder::JournalFolder(std::string path) : m_path(std::move(path)) {}

std::string JournalFolder::defaultPath()
{
    // NOLINTBEGIN(concurrency-mt-unsafe): nothing calls setenv, and this runs before threads
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/celdo";
    const char *home = std::getenv("HOME");
    std::string h = home && home[0] == '/' ? home : "";
    if (h.empty())
        if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
            h = pw->pw_dir;
    // NOLINTEND(concurrency-mt-unsafe)
    return h.empty() ? std::string() : h + "/.local/state/celdo";
}

std::string JournalFolder::journalName(const journal::Header &header)
{
    return fileHash(header) + "." + file_writing::machineName() + "-" + std::to_string(::getpid())
           + std::string(kSuffix);
}

std::string JournalFolder::rewriteFile(const std::string &file)
{
    return file.substr(0, file.size() - kSuffix.size()) + std::string(kNewSuffix);
}

FileDescriptor JournalFolder::open(FolderRefusal &why) const
{
    return openOwnFolder(m_path, 1, true, why);
}

std::vector<CrashJournal> JournalFolder::crashJournals(const journal::Header *of) const
{
    std::vector<std::pair<struct timespec, CrashJournal>> found;
    // Only the user's own real folder is read: through a link, or in another user's folder,
    // the cut rewrites removed below would be someone else's files.
    FolderRefusal refused;
    FileDescriptor folder = m_path.empty() ? FileDescriptor()
                                           : openOwnFolder(m_path, 1, false, refused);
    DIR *d = folder ? ::fdopendir(folder.get()) : nullptr;
    if (!d)
        return {};
    folder.release(); // the stream closes it
    std::vector<std::string> names;
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the stream is this function's own
    while (const dirent *e = ::readdir(d))
        names.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string &name : names) {
        const std::optional<file_writing::Leftover> owner = ownerOf(name);
        if (!owner || !file_writing::processEnded(*owner))
            continue;
        const std::string file = m_path + "/" + name;
        if (endsWith(name, kNewSuffix)) {
            // A rewrite cut off: the journal it was to replace is whole.
            ::unlink(file.c_str());
            continue;
        }
        auto bytes = std::make_shared<std::string>();
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !readFile(file, *bytes))
            continue;
        journal::Parsed parsed = journal::parse(*bytes);
        if (!parsed.valid)
            continue;
        if (!of) {
            struct stat target;
            if (::stat(parsed.header.path.c_str(), &target) == 0
                || (errno != ENOENT && errno != ENOTDIR))
                continue;
        } else if (parsed.header.path != of->path) {
            // Under another name only with the same file and the content the journal started
            // from: an inode alone may have been freed and given to another file since. (No
            // inode: the file's stamp was not known, and no file is told by it.)
            const journal::Header &h = parsed.header;
            if (!h.content.known() || h.content != of->content || h.inode == 0 || !h.sameFile(*of))
                continue;
        }
        found.push_back({st.st_mtim, CrashJournal{file, std::move(bytes), std::move(parsed)}});
    }
    // Oldest first; journals written in the same nanosecond in the order of their names, so
    // that every listing gives the same order.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec < b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec < b.first.tv_nsec;
        return a.second.file < b.second.file;
    });
    std::vector<CrashJournal> out;
    out.reserve(found.size());
    for (auto &f : found)
        out.push_back(std::move(f.second));
    return out;
}

std::vector<CrashJournal> JournalFolder::crashJournalsFor(const journal::Header &file) const
{
    return crashJournals(&file);
}

std::vector<CrashJournal> JournalFolder::orphans() const
{
    return crashJournals(nullptr);
}

void JournalFolder::removeCrashJournal(const std::string &file) const
{
    ::unlink(file.c_str());
}
