#include "platform/file_writing/temporary_names.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_descriptor.h"
#include "platform/system_reason.h"

namespace file_writing {

namespace {

constexpr std::string_view kMark = ".celdo-";
constexpr std::size_t kRandomChars = 6;

// The name in front of the mark, cut (at a character's start) so that the whole name stays
// within the file system's limit of 255 bytes.
std::string namePart(const std::string &target, std::size_t tailSize)
{
    std::string name = baseName(target);
    // The ones stand for the leading dot and the "-" before the last six characters. A tail of 20
    // bytes leaves 255 - 1 - 7 - 20 - 1 - 6 = 220 bytes for the name. The tails made here are at
    // most about 120 bytes, so the unsigned subtraction cannot wrap.
    const std::size_t room = NAME_MAX - 1 - kMark.size() - tailSize - 1 - kRandomChars;
    if (name.size() > room) {
        std::size_t cut = room;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the byte
        // that starts one.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

// Both tails hold this, and parseLeftover reads it from the end: the number after the last "-",
// the machine before it.
std::string processTag()
{
    return machineName() + "-" + std::to_string(::getpid());
}

template <class T>
bool number(std::string_view s, T &out, int base)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    // The whole field must be digits of the base: "12x" stops early and is refused, as are an
    // empty field and a value too large for T.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// At most the first 256 bytes, from a single read; empty when the file cannot be opened or read,
// which processEnded takes as not knowing.
std::string smallFile(const std::string &path)
{
    std::string error, out;
    const FileDescriptor fd = openRegularFile(path, O_RDONLY, error);
    char buf[256];
    const ssize_t n = fd ? ::read(fd.get(), buf, sizeof buf) : -1;
    if (n > 0)
        out.assign(buf, static_cast<std::size_t>(n));
    return out;
}

} // namespace

// This machine's name as it can stand in a file name: letters, digits, ".", "_" and "-",
// at most 32 of them.
const std::string &machineName()
{
    static const std::string name = [] {
        // One byte more than gethostname may fill, so the loop below finds a terminating zero even
        // if the name was cut.
        char buf[256] = {};
        std::string out;
        if (::gethostname(buf, sizeof buf - 1) == 0) {
            for (const char *c = buf; *c && out.size() < 32; ++c) {
                const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')
                                   || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_'
                                   || *c == '-';
                // "my host" becomes "my_host"; a "/" must not get through, as it would split the
                // file name.
                out += plain ? *c : '_';
            }
        }
        return out.empty() ? std::string("localhost") : out;
    }();
    return name;
}

std::string temporaryFolder()
{
    const char *tmp = std::getenv("TMPDIR"); // NOLINT(concurrency-mt-unsafe): nothing calls setenv
    // A relative or empty TMPDIR is passed over, so the result is a path from the root.
    return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryStem(const std::string &folder, const std::string &target,
                          const std::string &tail)
{
    return folder + "/." + namePart(target, tail.size()) + std::string(kMark) + tail + "-";
}

std::string newContentTail()
{
    return "new-" + processTag();
}

std::string oldContentTail(const struct stat &file, std::size_t newSize, std::uint64_t newSum)
{
    // The longest text is 73 characters and its terminating zero: 16 hex digits each for device,
    // inode and sum, up to 20 for the size, and 5 for the separators and the "n".
    char buf[96];
    std::snprintf(buf, sizeof buf, "-%llx-%llx-n%zu-%016llx",
                  static_cast<unsigned long long>(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino), newSize,
                  static_cast<unsigned long long>(newSum));
    return "old-" + processTag() + buf;
}

std::uint64_t contentChecksum(std::string_view bytes)
{
    // A multiply-and-rotate mix of each eight bytes: fast enough to run over the largest
    // document at every save in place, and far beyond chance for telling two contents apart.
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    // The length goes into the start value, so contents that differ only in trailing zero bytes
    // start apart. Sums stay on disk in file names, so a changed mix would no longer agree with
    // those already there.
    std::uint64_t h = 0xCBF29CE484222325ULL ^ (bytes.size() * kMul);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    // The remaining 0 to 7 bytes are padded with zeros and mixed with their count: 11 bytes make
    // one full step, then 3 bytes and the number 3.
    std::uint64_t last = 0;
    if (i < bytes.size())
        std::memcpy(&last, bytes.data() + i, bytes.size() - i);
    h = (h ^ last ^ (bytes.size() - i)) * kMul;
    h ^= h >> 32;
    return h;
}

std::string freshName(const std::string &stem, unsigned attempt)
{
    // Atomic, so that saves on two threads draw different names.
    static std::atomic<unsigned> counter{0};
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Clock, counter and attempt only make a clash unlikely; whoever creates the file must still
    // refuse a name that exists and try the next attempt.
    unsigned long long n = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count())
                           ^ (++counter * 7919ULL) ^ (attempt * 104729ULL);
    std::string name = stem;
    // Base 62, lowest digit first, and always exactly kRandomChars of them, because parseLeftover
    // refuses any other length.
    for (std::size_t i = 0; i < kRandomChars; ++i) {
        name += kChars[n % 62];
        n /= 62;
    }
    return name;
}

std::optional<Leftover> parseLeftover(std::string_view entry)
{
    // The last mark counts, as the target's own name may contain one. A mark at position 0 leaves
    // no room for a name and is refused below.
    const std::size_t mark = entry.rfind(kMark);
    if (entry.empty() || entry.front() != '.' || mark == std::string_view::npos || mark < 1)
        return std::nullopt;
    Leftover l;
    l.forName = std::string(entry.substr(1, mark - 1));
    std::string_view rest = entry.substr(mark + kMark.size());
    if (rest.substr(0, 4) == "old-")
        l.oldContent = true;
    else if (rest.substr(0, 4) != "new-")
        return std::nullopt;
    rest.remove_prefix(4);
    // From the end, as the machine's name may hold "-" itself.
    const auto last = [&rest](std::string_view &field) {
        const std::size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos)
            return false;
        field = rest.substr(dash + 1);
        rest = rest.substr(0, dash);
        return true;
    };
    std::string_view random, ino, dev, pid;
    if (!last(random) || random.size() != kRandomChars)
        return std::nullopt;
    if (l.oldContent) {
        // The size and checksum of the new content, where the name records them: a device
        // number is hex digits and never starts with "n".
        std::string_view rest0 = rest, sum, size;
        // For a name without size and checksum these two calls take the inode and device instead;
        // the test on "n" then fails and rest is put back for the next step. newSize and newSum
        // mean something only when recorded is set.
        if (last(sum) && last(size) && size.size() > 1 && size[0] == 'n'
            && number(size.substr(1), l.newSize, 10) && sum.size() == 16
            && number(sum, l.newSum, 16))
            l.recorded = true;
        else
            rest = rest0;
        if (!(last(ino) && last(dev) && number(ino, l.ino, 16) && number(dev, l.dev, 16)))
            return std::nullopt;
    }
    // What remains after the process number is the machine, dashes included, and must not be
    // empty.
    if (!last(pid) || !number(pid, l.pid, 10) || rest.empty())
        return std::nullopt;
    l.machine = std::string(rest);
    return l;
}

bool processEnded(const Leftover &l)
{
    const long pid = l.pid;
    if (l.machine != machineName() || pid <= 0 || pid == ::getpid())
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process killed but not yet reaped by its parent (a zombie, state Z; X while it is
    // being reaped) still has its number but runs no more. The state follows the command
    // name's closing parenthesis, which is looked for from the end: the name may hold one.
    const std::string stat = smallFile("/proc/" + std::to_string(pid) + "/stat");
    if (const std::size_t close = stat.rfind(')');
        close != std::string::npos && close + 2 < stat.size()
        && (stat[close + 2] == 'Z' || stat[close + 2] == 'X'))
        return true;
    const std::string theirs = smallFile("/proc/" + std::to_string(pid) + "/comm");
    const std::string mine = smallFile("/proc/self/comm");
    return !theirs.empty() && !mine.empty() && theirs != mine;
}

namespace {

std::vector<std::string> entriesOfStream(DIR *d)
{
    std::vector<std::string> names;
    if (d) {
        // NOLINTNEXTLINE(concurrency-mt-unsafe): the stream is this function's own
        while (const dirent *e = ::readdir(d)) {
            if (e->d_name[0] == '.'
                && std::string_view(e->d_name).find(kMark) != std::string_view::npos)
                names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    return names;
}

} // namespace

std::vector<std::string> entriesOf(const std::string &folder)
{
    return entriesOfStream(::opendir(folder.c_str()));
}

std::vector<std::string> entriesOf(const FileDescriptor &dir)
{
    const int own = dir ? ::fcntl(dir.get(), F_DUPFD_CLOEXEC, 0) : -1;
    DIR *d = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!d && own >= 0)
        ::close(own);
    if (d)
        ::rewinddir(d); // the copy shares its offset with dir, which another listing moved
    return entriesOfStream(d);
}

std::string copyPointerFolder()
{
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing calls setenv
    const char *state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char *home = std::getenv("HOME"); // NOLINT(concurrency-mt-unsafe): as above
        if (!home || home[0] != '/')
            return {};
        base = std::string(home) + "/.local/state";
    }
    return base + "/celdo/saves";
}

FileDescriptor openCopyPointerFolder(bool create, FolderRefusal &why)
{
    const std::string folder = copyPointerFolder();
    if (folder.empty()) {
        why = FolderRefusal{folder, ENOENT, systemReason(ENOENT)};
        return FileDescriptor();
    }
    // The celdo folder and saves in it are the program's own; the ones above are the user's.
    return openOwnFolder(folder, 2, create, why);
}

bool pointToCopy(const std::string &copy, FolderRefusal &why)
{
    if (copy.empty() || copy[0] != '/') {
        why = FolderRefusal{copyPointerFolder(), EINVAL, systemReason(EINVAL)};
        return false;
    }
    const FileDescriptor dir = openCopyPointerFolder(true, why);
    if (!dir)
        return false;
    if (::symlinkat(copy.c_str(), dir.get(), baseName(copy).c_str()) != 0) {
        why = FolderRefusal{copyPointerFolder(), errno, systemReason(errno)};
        return false;
    }
    ::fsync(dir.get());
    return true;
}

void removeCopy(const std::string &copy)
{
    ::unlink(copy.c_str());
    FolderRefusal ignored;
    if (const FileDescriptor dir = openCopyPointerFolder(false, ignored))
        ::unlinkat(dir.get(), baseName(copy).c_str(), 0);
}

void removeLeftoverNewContent(const std::string &folder)
{
    for (const std::string &name : entriesOf(folder)) {
        const std::optional<Leftover> l = parseLeftover(name);
        if (l && !l->oldContent && processEnded(*l))
            ::unlink((folder + "/" + name).c_str());
    }
}

} // namespace file_writing
