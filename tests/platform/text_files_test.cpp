#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix_text_files.h"
#include "platform/system_reason.h"

namespace {

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/celdo-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        ::chmod(dir.c_str(), 0700);
        for (const std::string &name : entries())
            ::unlink((dir + "/" + name).c_str());
        ::rmdir((dir + "/sub").c_str());
        ::rmdir(dir.c_str());
    }

    std::vector<std::string> entries() const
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
        return names;
    }

    std::string file(const std::string &name) const { return dir + "/" + name; }

    static std::string contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static mode_t modeOf(const std::string &path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }

    std::string dir;
    PosixTextFiles files;
};

} // namespace

TEST_F(TextFilesTest, EveryLineEndsWithCrLfAndNothingElseIsWritten)
{
    std::string error;
    const std::vector<std::string> lines = {"a,b", "", std::string("\x8a\xbf\r\n\x00x", 6)};
    ASSERT_TRUE(files.writeLines(file("a.csv"), lines, error)) << error;
    EXPECT_EQ(contents(file("a.csv")), std::string("a,b\r\n\r\n\x8a\xbf\r\n\x00x\r\n", 15));

    ASSERT_TRUE(files.writeLines(file("a.csv"), {}, error)) << error;
    EXPECT_EQ(contents(file("a.csv")), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"}); // no temporary file left
}

TEST_F(TextFilesTest, KeepsThePermissionsOfTheOldFile)
{
    put(file("a.csv"), "old\r\n");
    ::chmod(file("a.csv").c_str(), 0640);
    std::string error;
    ASSERT_TRUE(files.writeLines(file("a.csv"), {"new"}, error)) << error;
    EXPECT_EQ(modeOf(file("a.csv")), 0640u);

    const mode_t mask = ::umask(027);
    ASSERT_TRUE(files.writeLines(file("b.csv"), {"new"}, error)) << error;
    ::umask(mask);
    EXPECT_EQ(modeOf(file("b.csv")), 0640u); // a new file: 0666 less the umask
}

TEST_F(TextFilesTest, WritesThroughASymbolicLink)
{
    ::mkdir(file("sub").c_str(), 0700);
    put(file("sub/real.csv"), "old\r\n");
    ASSERT_EQ(::symlink("sub/real.csv", file("link.csv").c_str()), 0);
    std::string error;
    ASSERT_TRUE(files.writeLines(file("link.csv"), {"new"}, error)) << error;
    struct stat st {};
    ASSERT_EQ(::lstat(file("link.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contents(file("sub/real.csv")), "new\r\n");

    // A link to a file not there yet creates that file.
    ASSERT_EQ(::symlink("sub/made.csv", file("dangling.csv").c_str()), 0);
    ASSERT_TRUE(files.writeLines(file("dangling.csv"), {"x"}, error)) << error;
    EXPECT_EQ(contents(file("sub/made.csv")), "x\r\n");
    ::unlink(file("sub/made.csv").c_str());
    ::unlink(file("sub/real.csv").c_str());
}

namespace {

// Runs job in a child process, as the user uid when one is given, and returns what it
// reported; a child ended by a signal reports that instead.
std::string inChild(const std::function<std::string()> &job, std::optional<uid_t> uid = {})
{
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(pipeFd[0]);
        if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0))
            ::_exit(3);
        const std::string report = job();
        [[maybe_unused]] ssize_t w = ::write(pipeFd[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "exit " + std::to_string(WEXITSTATUS(status));
    return report;
}

std::string saveReport(PosixTextFiles &files, const std::string &path,
                       const std::vector<std::string> &lines)
{
    std::string error;
    return files.writeLines(path, lines, error) ? "ok" : "failed:" + error;
}

constexpr uid_t kNobody = 65534;

} // namespace

TEST_F(TextFilesTest, AWriteThatFailsInTheMiddleLeavesTheOldFileWholeAndNothingBeside)
{
    // The file size limit makes the write fail half way; SIGXFSZ must not end the program.
    // The old file is below the limit, so that its restoring in place is not hit by it too.
    const std::string old(4000, 'o');
    enum Way { Unnamed, Named, InPlace };
    for (const Way way : {Unnamed, Named, InPlace}) {
        SCOPED_TRACE(way);
        put(file("a.csv"), old);
        if (way == InPlace) {
            ASSERT_EQ(::link(file("a.csv").c_str(), file("b.csv").c_str()), 0);
        }
        const std::string report = inChild([&] {
            forceNamedTemporaryFiles(way == Named);
            rlimit limit{8192, 8192};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return saveReport(files, file("a.csv"), std::vector<std::string>(5000, std::string(100, 'x')));
        });
        EXPECT_EQ(report, "failed:" + systemReason(EFBIG));
        EXPECT_EQ(contents(file("a.csv")), old);
        std::vector<std::string> expected{"a.csv"};
        if (way == InPlace)
            expected.push_back("b.csv");
        std::vector<std::string> left = entries();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, expected);
        ::unlink(file("b.csv").c_str());
    }
}

TEST_F(TextFilesTest, SavingKeepsWhatTheFileIsOrRefusesIt)
{
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make; // makes the target
        std::string error;                             // empty: the save succeeds
        std::function<void(const std::string &)> check;
    };
    const std::string target = file("a.csv");
    const std::vector<Case> cases = {
        {"a hard link stays one file with two names",
         [&](const std::string &p) {
             put(p, "old\r\n");
             ::link(p.c_str(), file("other.csv").c_str());
         },
         "",
         [&](const std::string &p) {
             struct stat a {}, b {};
             ::stat(p.c_str(), &a);
             ::stat(file("other.csv").c_str(), &b);
             EXPECT_EQ(a.st_ino, b.st_ino);
             EXPECT_EQ(a.st_nlink, 2u);
             EXPECT_EQ(contents(file("other.csv")), "new\r\n");
         }},
        {"mode 0640 is kept",
         [&](const std::string &p) { put(p, "old\r\n"); ::chmod(p.c_str(), 0640); },
         "",
         [&](const std::string &p) { EXPECT_EQ(modeOf(p), 0640u); }},
        {"set-group-ID and sticky bits are kept",
         [&](const std::string &p) { put(p, "old\r\n"); ::chmod(p.c_str(), 03660); },
         "",
         [&](const std::string &p) { EXPECT_EQ(modeOf(p), 03660u); }},
        {"the named temporary file keeps the mode too",
         [&](const std::string &p) {
             put(p, "old\r\n");
             ::chmod(p.c_str(), 0604);
             forceNamedTemporaryFiles(true);
         },
         "",
         [&](const std::string &p) {
             forceNamedTemporaryFiles(false);
             EXPECT_EQ(modeOf(p), 0604u);
         }},
        {"a file without any write bit is refused, also for root",
         [&](const std::string &p) { put(p, "old\r\n"); ::chmod(p.c_str(), 0444); },
         systemReason(EACCES),
         [&](const std::string &p) {
             EXPECT_EQ(contents(p), "old\r\n");
             EXPECT_EQ(modeOf(p), 0444u);
         }},
        {"a named pipe is refused and stays a pipe",
         [&](const std::string &p) { ::mkfifo(p.c_str(), 0644); },
         kNotRegularFileReason,
         [&](const std::string &p) {
             struct stat st {};
             ::lstat(p.c_str(), &st);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"a link to a named pipe is refused too",
         [&](const std::string &p) {
             ::mkfifo(file("pipe").c_str(), 0644);
             ::symlink("pipe", p.c_str());
         },
         kNotRegularFileReason,
         [&](const std::string &) {
             struct stat st {};
             ::lstat(file("pipe").c_str(), &st);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make(target);
        std::string error;
        const bool ok = files.writeLines(target, {"new"}, error);
        EXPECT_EQ(ok, c.error.empty());
        EXPECT_EQ(error, c.error);
        if (ok) {
            EXPECT_EQ(contents(target), "new\r\n");
        }
        c.check(target);
        for (const std::string &name : entries())
            EXPECT_EQ(name.rfind(".celdo-", 0), std::string::npos) << name;
        for (const std::string &name : entries())
            ::unlink(file(name).c_str());
    }
}

TEST_F(TextFilesTest, AWritableFileInAFolderTheUserCannotWriteIsWrittenInPlace)
{
    // A shared folder: the user may write the file but not make files beside it. The copy
    // of the old content goes to the temporary folder and is gone after the save.
    ::mkdir(file("sub").c_str(), 0777);
    ::chmod(file("sub").c_str(), 0777);
    put(file("a.csv"), "old\r\n");
    ::chmod(file("a.csv").c_str(), 0666);
    ::chmod(dir.c_str(), 0755);
    const std::optional<uid_t> user = ::geteuid() == 0 ? std::optional<uid_t>(kNobody) : std::nullopt;
    const std::string report = inChild([&] {
        ::setenv("TMPDIR", file("sub").c_str(), 1);
        if (!user)
            ::chmod(dir.c_str(), 0555);
        return saveReport(files, file("a.csv"), {"new"});
    }, user);
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(report, "ok");
    EXPECT_EQ(contents(file("a.csv")), "new\r\n");
    EXPECT_EQ(modeOf(file("a.csv")), 0666u);
    struct stat st {};
    ::stat(file("a.csv").c_str(), &st);
    EXPECT_EQ(st.st_uid, ::geteuid()); // the owner is kept, not the writer
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.csv", "sub"}));
    int inSub = 0;
    if (DIR *d = ::opendir(file("sub").c_str())) {
        while (const dirent *e = ::readdir(d))
            inSub += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    EXPECT_EQ(inSub, 0);
}

TEST_F(TextFilesTest, AnOwnerTheUserCannotGiveIsKeptByWritingInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user";
    ::chmod(dir.c_str(), 0777);
    put(file("theirs.csv"), "old\r\n");
    ::chmod(file("theirs.csv").c_str(), 0666);
    put(file("mine.csv"), "old\r\n");
    ::chmod(file("mine.csv").c_str(), 0644);
    const std::string report = inChild([&] {
        return saveReport(files, file("theirs.csv"), {"new"}) + " "
               + saveReport(files, file("mine.csv"), {"new"});
    }, kNobody);
    ::chmod(dir.c_str(), 0700);
    // The second file is root's and not writable for the user: refused, not replaced.
    EXPECT_EQ(report, "ok failed:" + systemReason(EACCES));
    struct stat st {};
    ::stat(file("theirs.csv").c_str(), &st);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(contents(file("theirs.csv")), "new\r\n");
    EXPECT_EQ(contents(file("mine.csv")), "old\r\n");
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(TextFilesTest, RootSavingAnotherUsersFileKeepsItsOwnerAndSetUserIdBit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    put(file("a.csv"), "old\r\n");
    ASSERT_EQ(::chown(file("a.csv").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(file("a.csv").c_str(), 04755), 0);
    std::string error;
    ASSERT_TRUE(files.writeLines(file("a.csv"), {"new"}, error)) << error;
    struct stat st {};
    ::stat(file("a.csv").c_str(), &st);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
}

TEST_F(TextFilesTest, FailuresGiveTheSystemsReason)
{
    std::string error;
    EXPECT_FALSE(files.writeLines(file("missing/a.csv"), {"x"}, error));
    EXPECT_EQ(error, systemReason(ENOENT));

    ::mkdir(file("sub").c_str(), 0700);
    EXPECT_FALSE(files.writeLines(file("sub"), {"x"}, error));
    EXPECT_EQ(error, systemReason(EISDIR));
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(TextFilesTest, OpensFilesButNotFolders)
{
    put(file("a.csv"), "abc");
    ::mkdir(file("sub").c_str(), 0700);
    EXPECT_TRUE(files.exists(file("a.csv")));
    EXPECT_TRUE(files.exists(file("sub")));
    EXPECT_FALSE(files.exists(file("none.csv")));

    std::string error;
    EXPECT_EQ(files.openRead(file("sub"), error), nullptr);
    EXPECT_EQ(error, systemReason(EISDIR));
    EXPECT_EQ(files.openRead(file("none.csv"), error), nullptr);
    EXPECT_EQ(error, systemReason(ENOENT));

    auto f = files.openRead(file("a.csv"), error);
    ASSERT_NE(f, nullptr);
    char buf[8];
    EXPECT_EQ(f->read(buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(f->read(buf, sizeof buf), 0);
    EXPECT_EQ(f->errorText(), "");
}

TEST_F(TextFilesTest, AReadErrorKeepsItsReason)
{
    // Reading a process's memory at address 0 fails with EIO on Linux.
    std::string error;
    auto f = files.openRead("/proc/self/mem", error);
    ASSERT_NE(f, nullptr) << error;
    char buf[16];
    EXPECT_LT(f->read(buf, sizeof buf), 0);
    EXPECT_EQ(f->errorText(), systemReason(EIO));
}

TEST_F(TextFilesTest, OnlyRegularFilesAreOpened)
{
    // A named pipe whose writer holds it open would block a read for ever; the zero device
    // never ends. Both are refused before a byte is read, and the test does not hang.
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    const int writer = ::open(file("pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::symlink("pipe", file("to-pipe").c_str()), 0);
    put(file("real.csv"), "a\r\n");
    ASSERT_EQ(::symlink("real.csv", file("to-real").c_str()), 0);

    const struct {
        std::string path;
        std::string error; // empty: opened
    } cases[] = {
        {file("pipe"), kNotRegularFileReason},
        {file("to-pipe"), kNotRegularFileReason},
        {"/dev/zero", kNotRegularFileReason},
        {"/dev/null", kNotRegularFileReason},
        {file("to-real"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto f = files.openRead(c.path, error);
        EXPECT_EQ(f == nullptr, !c.error.empty());
        EXPECT_EQ(error, c.error);
    }
    ::close(writer);
}

TEST_F(TextFilesTest, NoDescriptorStaysOpenWhateverASaveOrAnOpenEndsIn)
{
    // Every way a save or an open can end, each in a child of its own (the file size limit
    // must not reach the others): the descriptors open afterwards are those open before.
    const auto openDescriptors = [] {
        int n = 0;
        if (DIR *d = ::opendir("/proc/self/fd")) {
            while (::readdir(d))
                ++n;
            ::closedir(d);
        }
        return n;
    };
    const std::vector<std::string> big(5000, std::string(100, 'x'));
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    ::mkdir(file("sub").c_str(), 0700);
    enum Way { Unnamed, Named, InPlace };
    const struct {
        const char *what;
        Way way;
        bool tooBig; // the write meets the file size limit
        std::function<void(std::string &)> run;
    } cases[] = {
        {"a save by an unnamed file", Unnamed, false, nullptr},
        {"a save by a named file", Named, false, nullptr},
        {"a save in place", InPlace, false, nullptr},
        {"a failed save by an unnamed file", Unnamed, true, nullptr},
        {"a failed save by a named file", Named, true, nullptr},
        {"a failed save in place", InPlace, true, nullptr},
        {"a refused save", Unnamed, false,
         [&](std::string &error) { files.writeLines(file("pipe"), {"x"}, error); }},
        {"refused and granted opens", Unnamed, false,
         [&](std::string &error) {
             files.openRead(file("pipe"), error);
             files.openRead(file("sub"), error);
             files.openRead(file("none.csv"), error);
             files.openRead(file("a.csv"), error).reset();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put(file("a.csv"), std::string(4000, 'o'));
        if (c.way == InPlace) {
            ASSERT_EQ(::link(file("a.csv").c_str(), file("b.csv").c_str()), 0);
        }
        const std::string report = inChild([&] {
            forceNamedTemporaryFiles(c.way == Named);
            if (c.tooBig) {
                rlimit limit{8192, 8192};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const int before = openDescriptors();
            std::string error;
            if (c.run)
                c.run(error);
            else
                files.writeLines(file("a.csv"), c.tooBig ? big : std::vector<std::string>{"new"}, error);
            return std::to_string(openDescriptors() - before) + " left open";
        });
        EXPECT_EQ(report, "0 left open");
        ::unlink(file("b.csv").c_str());
    }
}
