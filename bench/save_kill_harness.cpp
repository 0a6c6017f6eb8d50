// Kills saves at random moments and judges what the next opening would offer: the harness
// behind the claim that an interrupted save never offers harm. Not a test (it takes its time
// and its timing is the machine's): run it by hand, `build/save_kill_harness [KILLS] [FOLDER]`.
//
// Three paths, KILLS kills each (100 by default), each kill at a random moment of the work
// (uniform over 1.3 times the time the work takes when it is left alone):
// - in place: a save over a file with two names (a hard link), which writes the file itself
//   after a copy of its old content;
// - by rename: a save over a file with one name;
// - restore: the restore (はい) of the copy that a save in place cut off by the file size
//   limit left behind.
// After each kill the file is opened again through one of its names, as the program does:
// the copy offered (if any) and the state of the file are judged, the offer is taken (はい)
// and the result judged again. Harmful: an offer of a save that had finished, an offer whose
// copy is not the whole old content, a cut file with nothing offered, a restore that does not
// give the old content back, and anything left behind once the offer is taken.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix_text_files.h"

namespace {

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void empty(const std::string &dir)
{
    for (const std::string &n : entries(dir))
        ::unlink((dir + "/" + n).c_str());
}

// lines lines of 250 bytes and their line ends (10000: the largest document).
std::string document(char c, int lines)
{
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        std::string line = std::to_string(i) + ",";
        line.resize(250, c);
        bytes += line + "\r\n";
    }
    return bytes;
}

std::vector<std::string> linesOf(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

enum class Path { InPlace, InPlaceLimit, Rename, Restore };
const char *nameOf(Path p)
{
    switch (p) {
    case Path::InPlace:
        return "in place";
    case Path::InPlaceLimit:
        return "in place, size limit";
    case Path::Rename:
        return "by rename";
    case Path::Restore:
        return "restore";
    }
    return "";
}

struct Folder {
    std::string dir, a, b;
};

// The old content in a.csv (and b.csv as its second name where the path has one); for the
// restore, the cut file and its copy that a save in place killed by the size limit leaves.
// Gives the copy to restore.
std::string prepare(const Folder &f, Path path, const std::string &oldBytes,
                    const std::vector<std::string> &newLines)
{
    empty(f.dir);
    put(f.a, oldBytes);
    if (path != Path::Rename)
        ::link(f.a.c_str(), f.b.c_str());
    if (path != Path::Restore)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        PosixTextFiles files;
        std::string error;
        files.writeLines("/dev/null/none", {}, error);
        std::signal(SIGXFSZ, SIG_DFL);
        // Past the copy of the old content, within the new.
        rlimit noCore{0, 0}, size{2 << 20, 2 << 20};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &size);
        files.writeLines(f.a, TextLines(newLines), error);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    PosixTextFiles files;
    return files.interruptedSaveCopy(f.a).value_or("");
}

// Runs the work of the path in a child; killed after delay (none: left to finish), or, for
// the size limit, by the limit at limit bytes. Gives how long the child ran.
double runChild(const Folder &f, Path path, const std::string &copy,
                const std::vector<std::string> &newLines, std::optional<double> delayMs,
                rlim_t limit = RLIM_INFINITY)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        PosixTextFiles files;
        std::string error;
        if (limit != RLIM_INFINITY) {
            files.writeLines("/dev/null/none", {}, error);
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit noCore{0, 0}, size{limit, limit};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        if (path == Path::Restore)
            files.restoreInterruptedSave(f.a, copy, error);
        else
            files.writeLines(f.a, TextLines(newLines), error);
        ::_exit(0);
    }
    if (delayMs) {
        ::usleep(static_cast<useconds_t>(*delayMs * 1000.0));
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Tally {
    int fileOld = 0, fileNew = 0, fileCut = 0;
    int copyLeft = 0, finishedCopyLeft = 0;
    int offered = 0, offeredCut = 0, offeredFinished = 0, offeredBadCopy = 0;
    int cutNotOffered = 0, restoreWrong = 0, leftBehind = 0;
    int harmful() const
    {
        return offeredFinished + offeredBadCopy + cutNotOffered + restoreWrong + leftBehind;
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 100;
    std::string dir = argc > 2 ? argv[2] : "";
    if (dir.empty()) {
        char tmpl[] = "/tmp/celdo-kills-XXXXXX";
        if (!::mkdtemp(tmpl))
            return 2;
        dir = tmpl;
    }
    const Folder f{dir, dir + "/a.csv", dir + "/b.csv"};
    // Half the largest document saved as the whole of it: the write in place runs past the
    // old end, and the restore's size limit can fall between the two.
    const std::string oldBytes = document('o', 5000);
    const std::string newBytes = document('n', 10000);
    const std::vector<std::string> newLines = linesOf(newBytes);
    std::mt19937 random(20261221);

    std::printf("%-20s %5s | %8s %8s %8s | %9s %13s | %7s %8s %8s %8s %9s %7s %5s | %7s\n", "path",
                "kills", "file old", "file new", "file cut", "copy left", "new+copy left",
                "offered", "said cut", "finished", "bad copy", "cut quiet", "restore", "left",
                "harmful");
    int totalHarm = 0;
    for (const Path path : {Path::InPlace, Path::InPlaceLimit, Path::Rename, Path::Restore}) {
        // How long the work takes left alone.
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const std::string copy = prepare(f, path, oldBytes, newLines);
            times.push_back(runChild(f, path, copy, newLines, std::nullopt));
        }
        std::sort(times.begin(), times.end());
        std::uniform_real_distribution<double> when(0.0, times[2] * 1.3);
        // The size limit falls anywhere in the new content beyond the old end.
        std::uniform_int_distribution<rlim_t> where(oldBytes.size() + 1, newBytes.size() - 1);

        Tally t;
        for (int k = 0; k < kills; ++k) {
            const std::string copy = prepare(f, path, oldBytes, newLines);
            if (path == Path::InPlaceLimit)
                runChild(f, path, copy, newLines, std::nullopt, where(random));
            else
                runChild(f, path, copy, newLines, when(random));
            const std::string now = contents(f.a);
            const bool isOld = now == oldBytes, isNew = now == newBytes;
            t.fileOld += isOld;
            t.fileNew += isNew;
            t.fileCut += !isOld && !isNew;
            bool left = false;
            for (const std::string &n : entries(dir))
                left = left || n.find(".celdo-old-") != std::string::npos;
            t.copyLeft += left;
            t.finishedCopyLeft += left && isNew;

            // Opened again, through either of its names where it has two.
            PosixTextFiles files;
            const std::string &name = path != Path::Rename && k % 2 ? f.b : f.a;
            const std::optional<std::string> offer = files.interruptedSaveCopy(name);
            if (offer) {
                ++t.offered;
                t.offeredCut += files.interruptedFileState(*offer) == InterruptedFile::Cut;
                t.offeredFinished += isNew;
                t.offeredBadCopy += contents(*offer) != oldBytes;
                std::string error;
                if (!files.restoreInterruptedSave(name, *offer, error) || contents(f.a) != oldBytes)
                    ++t.restoreWrong;
            } else if (!isOld && !isNew) {
                ++t.cutNotOffered;
            }
            // Whatever was decided, the folder holds the file's names and nothing else.
            std::vector<std::string> expected{"a.csv"};
            if (path != Path::Rename)
                expected.push_back("b.csv");
            if (files.interruptedSaveCopy(f.a).has_value() || entries(dir) != expected)
                ++t.leftBehind;
        }
        std::printf("%-20s %5d | %8d %8d %8d | %9d %13d | %7d %8d %8d %8d %9d %7d %5d | %7d"
                    "   (work %.1f ms)\n",
                    nameOf(path), kills, t.fileOld, t.fileNew, t.fileCut, t.copyLeft,
                    t.finishedCopyLeft, t.offered, t.offeredCut, t.offeredFinished,
                    t.offeredBadCopy, t.cutNotOffered, t.restoreWrong, t.leftBehind, t.harmful(),
                    times[2]);
        totalHarm += t.harmful();
    }
    empty(dir);
    if (argc <= 2)
        ::rmdir(dir.c_str());
    return totalHarm == 0 ? 0 : 1;
}
