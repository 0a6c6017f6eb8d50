#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/file_writing/temporary_names.h"
#include "platform/file_writing/writer_test_hooks.h"
#include "platform/posix_text_files.h"
#include "platform/system_reason.h"
#include "support/fake_platform.h"
#include "ui/save_file.h"

namespace {

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/celdo-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The pointers to copies of old content go beside the folder, not into the user's.
        state = dir + "-state";
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    }
    void TearDown() override
    {
        ::chmod(dir.c_str(), 0700);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        std::filesystem::remove_all(state, ignored);
        ::unsetenv("XDG_STATE_HOME");
    }
    // The pointers left in the state folder.
    std::vector<std::string> pointers() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator(state + "/celdo/saves", ec))
            names.push_back(e.path().filename().string());
        return names;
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

    std::string dir, state;
    PosixTextFiles files;
};

} // namespace

TEST_F(TextFilesTest, EveryLineEndsWithCrLfAndNothingElseIsWritten)
{
    std::string error;
    const std::vector<std::string> lines = {"a,b", "", std::string("\x8a\xbf\r\n\x00x", 6)};
    ASSERT_TRUE(files.writeLines(file("a.csv"), lines, error)) << error;
    EXPECT_EQ(contents(file("a.csv")), std::string("a,b\r\n\r\n\x8a\xbf\r\n\x00x\r\n", 15));

    ASSERT_TRUE(files.writeLines(file("a.csv"), {"x", "y"}, error, LineEnds(LineEnd::Lf, false)))
        << error;
    EXPECT_EQ(contents(file("a.csv")), "x\ny");
    ASSERT_TRUE(files.writeLines(file("a.csv"), {}, error, LineEnds(LineEnd::CrLf, false)))
        << error;
    EXPECT_EQ(contents(file("a.csv")), "");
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
            return saveReport(files, file("a.csv"),
                              std::vector<std::string>(5000, std::string(100, 'x')));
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
             struct stat a {
             }, b{};
             ::stat(p.c_str(), &a);
             ::stat(file("other.csv").c_str(), &b);
             EXPECT_EQ(a.st_ino, b.st_ino);
             EXPECT_EQ(a.st_nlink, 2u);
             EXPECT_EQ(contents(file("other.csv")), "new\r\n");
         }},
        {"mode 0640 is kept",
         [&](const std::string &p) {
             put(p, "old\r\n");
             ::chmod(p.c_str(), 0640);
         },
         "", [&](const std::string &p) { EXPECT_EQ(modeOf(p), 0640u); }},
        {"set-group-ID and sticky bits are kept",
         [&](const std::string &p) {
             put(p, "old\r\n");
             ::chmod(p.c_str(), 03660);
         },
         "", [&](const std::string &p) { EXPECT_EQ(modeOf(p), 03660u); }},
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
         [&](const std::string &p) {
             put(p, "old\r\n");
             ::chmod(p.c_str(), 0444);
         },
         systemReason(EACCES),
         [&](const std::string &p) {
             EXPECT_EQ(contents(p), "old\r\n");
             EXPECT_EQ(modeOf(p), 0444u);
         }},
        {"a named pipe is refused and stays a pipe",
         [&](const std::string &p) { ::mkfifo(p.c_str(), 0644); }, kNotRegularFileReason,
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
            EXPECT_EQ(name.find(".celdo-"), std::string::npos) << name;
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
    const std::optional<uid_t> user = ::geteuid() == 0 ? std::optional<uid_t>(kNobody)
                                                       : std::nullopt;
    const std::string report = inChild(
        [&] {
            ::setenv("TMPDIR", file("sub").c_str(), 1);
            if (!user)
                ::chmod(dir.c_str(), 0555);
            return saveReport(files, file("a.csv"), {"new"});
        },
        user);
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
    const std::string report = inChild(
        [&] {
            return saveReport(files, file("theirs.csv"), {"new"}) + " "
                   + saveReport(files, file("mine.csv"), {"new"});
        },
        kNobody);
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
    // A loop of symbolic links is there, and opening it tells the loop; a link to nothing
    // is missing.
    ASSERT_EQ(::symlink("loop2.csv", file("loop1.csv").c_str()), 0);
    ASSERT_EQ(::symlink("loop1.csv", file("loop2.csv").c_str()), 0);
    ASSERT_EQ(::symlink("gone.csv", file("dangling.csv").c_str()), 0);
    EXPECT_TRUE(files.exists(file("loop1.csv")));
    EXPECT_FALSE(files.exists(file("dangling.csv")));
    EXPECT_EQ(files.openRead(file("loop1.csv"), error), nullptr);
    EXPECT_EQ(error, systemReason(ELOOP));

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
        {"looking for a copy, putting one back", Unnamed, false,
         [&](std::string &error) {
             put(file(".copy"), "old");
             files.interruptedSaveCopy(file("a.csv"));
             files.restoreInterruptedSave(file("a.csv"), file(".copy"), error);
             files.restoreInterruptedSave(file("a.csv"), file("none"), error);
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
                files.writeLines(file("a.csv"), c.tooBig ? big : std::vector<std::string>{"new"},
                                 error);
            return std::to_string(openDescriptors() - before) + " left open";
        });
        EXPECT_EQ(report, "0 left open");
        ::unlink(file("b.csv").c_str());
    }
}

namespace {

std::vector<std::string> attributeNamesOf(const std::string &path)
{
    char buf[4096];
    const ssize_t n = ::listxattr(path.c_str(), buf, sizeof buf);
    std::vector<std::string> names;
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(buf + at)) + 1)
        names.emplace_back(buf + at);
    std::sort(names.begin(), names.end());
    return names;
}

std::string attributeOf(const std::string &path, const char *name)
{
    char buf[4096];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? "(none)" : std::string(buf, static_cast<std::size_t>(n));
}

// An access ACL in the kernel's form: the owner rw, user 65534 r, the group r, the mask r.
std::string accessAcl()
{
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {
        {0x01, 6, ~0u}, {0x02, 4, 65534}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string acl(4, '\0');
    acl[0] = 2; // version
    for (const Entry &e : entries)
        acl.append(reinterpret_cast<const char *>(&e), sizeof e);
    return acl;
}

ino_t inodeOf(const std::string &path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

} // namespace

TEST_F(TextFilesTest, ExtendedAttributesAreKeptByRenameOrByWritingInPlace)
{
    const std::string target = file("a.csv");
    put(target, "old\r\n");
    if (::setxattr(target.c_str(), "user.origin", "scanner", 7, 0) != 0)
        GTEST_SKIP() << "the file system takes no user attributes";
    const std::string acl = accessAcl();
    ASSERT_EQ(::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::setxattr(target.c_str(), "security.celdo-test", "label", 5, 0), 0);
    }
    const std::vector<std::string> names = attributeNamesOf(target);
    const mode_t mode = modeOf(target);

    const struct {
        const char *what;
        WriterFaults faults;
        bool inPlace;
    } cases[] = {
        {"copied to the new file", {}, false},
        {"written in place when they cannot be copied", {0, EPERM}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t before = inodeOf(target);
        injectWriterFaults(c.faults);
        std::string error;
        const bool ok = files.writeLines(target, {c.what}, error);
        injectWriterFaults({});
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(contents(target), std::string(c.what) + "\r\n");
        EXPECT_EQ(inodeOf(target) == before, c.inPlace);
        EXPECT_EQ(attributeNamesOf(target), names);
        EXPECT_EQ(attributeOf(target, "user.origin"), "scanner");
        EXPECT_EQ(attributeOf(target, "system.posix_acl_access"), acl);
        if (root) {
            EXPECT_EQ(attributeOf(target, "security.celdo-test"), "label");
        }
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
    }

    // A file without an ACL does not take the one its folder gives new files.
    std::string defaultAcl = acl;
    ASSERT_EQ(::setxattr(dir.c_str(), "system.posix_acl_default", defaultAcl.data(),
                         defaultAcl.size(), 0),
              0);
    put(file("b.csv"), "old\r\n");
    ::removexattr(file("b.csv").c_str(), "system.posix_acl_access");
    ::chmod(file("b.csv").c_str(), 0644);
    std::string error;
    ASSERT_TRUE(files.writeLines(file("b.csv"), {"new"}, error)) << error;
    EXPECT_EQ(attributeNamesOf(file("b.csv")), std::vector<std::string>{});
    EXPECT_EQ(modeOf(file("b.csv")), 0644u);
    ::removexattr(dir.c_str(), "system.posix_acl_default");
}

TEST_F(TextFilesTest, AnAttributeTheUserMayNotSetMakesTheSaveGoInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a security attribute that only root can set";
    // The user's own file carries a label root gave it; the user can read it but not give
    // it to a new file.
    ::chmod(dir.c_str(), 0777);
    const std::string target = file("a.csv");
    put(target, "old\r\n");
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::setxattr(target.c_str(), "security.celdo-test", "label", 5, 0), 0);
    const ino_t before = inodeOf(target);
    EXPECT_EQ(inChild([&] { return saveReport(files, target, {"new"}); }, kNobody), "ok");
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(contents(target), "new\r\n");
    EXPECT_EQ(inodeOf(target), before);
    EXPECT_EQ(attributeOf(target, "security.celdo-test"), "label");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
}

TEST_F(TextFilesTest, WhatASaveCouldNotKeepOrPromiseIsToldButTheSaveSucceeds)
{
    // A folder sync that fails after the rename: the content is in place.
    put(file("a.csv"), "old\r\n");
    injectWriterFaults({EIO, 0});
    std::string error;
    std::vector<std::string> notes;
    const bool ok = files.writeLines(file("a.csv"), {"new"}, error, LineEnd::CrLf, notes);
    injectWriterFaults({});
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(contents(file("a.csv")), "new\r\n");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(systemReason(EIO)), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("停電"), std::string::npos) << notes[0];

    if (::geteuid() != 0)
        GTEST_SKIP() << "the mode bits need a file of another user or group";
    // Bits the kernel takes off a write by a user who may not set them again.
    ::chmod(dir.c_str(), 0777);
    const struct {
        const char *what;
        uid_t owner;
        gid_t group;
        mode_t mode, after;
        const char *said; // empty: nothing is said
    } cases[] = {
        {"set-group-ID of a group the owner is not in", kNobody, 0, 06775, 04775, "set-group-ID"},
        {"both bits of a file the user does not own", 0, 0, 06777, 0777,
         "set-user-ID と set-group-ID"},
        {"set-user-ID of the owner", kNobody, kNobody, 04755, 04755, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put(file("b.csv"), "old\r\n");
        ASSERT_EQ(::chown(file("b.csv").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file("b.csv").c_str(), c.mode), 0);
        const std::string report = inChild(
            [&] {
                std::string e;
                std::vector<std::string> n;
                if (!files.writeLines(file("b.csv"), {"new"}, e, LineEnd::CrLf, n))
                    return "failed:" + e;
                return n.empty() ? std::string("ok") : n.front();
            },
            kNobody);
        EXPECT_EQ(contents(file("b.csv")), "new\r\n");
        EXPECT_EQ(modeOf(file("b.csv")), c.after);
        if (*c.said) {
            EXPECT_EQ(report.rfind(std::string(c.said) + " のビットを保てませんでした", 0), 0u)
                << report;
        } else {
            EXPECT_EQ(report, "ok");
        }
        ::unlink(file("b.csv").c_str());
    }
    ::chmod(dir.c_str(), 0700);
}

namespace {

// This machine's name as the writer puts it in its file names.
std::string host()
{
    char buf[256] = {};
    ::gethostname(buf, sizeof buf - 1);
    std::string name;
    for (const char *c = buf; *c && name.size() < 32; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) || std::strchr("._-", *c) ? *c : '_';
    return name.empty() ? "localhost" : name;
}

// Saves lines over path in a child that the file size limit kills half way through the
// write (SIGXFSZ left at its default, as if the program were killed there); returns the
// child's process number.
pid_t saveKilledHalfWay(PosixTextFiles &files, const std::string &path, bool named,
                        const std::vector<std::string> &lines, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        files.writeLines("/dev/null/none", {}, error); // the writer sets its signals up once
        std::signal(SIGXFSZ, SIG_DFL);
        forceNamedTemporaryFiles(named);
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        files.writeLines(path, lines, error);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    return child;
}

} // namespace

TEST_F(TextFilesTest, AKilledSaveLeavesFilesNamedAfterItsFileAndProcessThatTheNextOneSortsOut)
{
    const std::string old(4000, 'o');
    const std::vector<std::string> big(100, std::string(98, 'x')); // 10000 bytes
    const std::string target = file("a.csv");

    // In place (a hard link): part of the file is new, its old content lies beside it.
    put(target, old);
    ASSERT_EQ(::link(target.c_str(), file("b.csv").c_str()), 0);
    pid_t child = saveKilledHalfWay(files, target, false, big, 8192);
    EXPECT_NE(contents(target), old);
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 3u);
    const std::string copyName = left[0];
    EXPECT_EQ(copyName.rfind(".a.csv.celdo-old-" + host() + "-" + std::to_string(child) + "-", 0),
              0u)
        << copyName;
    EXPECT_EQ(contents(file(copyName)), old);

    // Found for its file by either name (its device and inode), put back on request.
    EXPECT_EQ(files.interruptedSaveCopy(target), file(copyName));
    EXPECT_EQ(files.interruptedSaveCopy(file("b.csv")), file(copyName));
    EXPECT_EQ(files.interruptedSaveCopy(file("none.csv")), std::nullopt);
    std::string error;
    ASSERT_TRUE(files.restoreInterruptedSave(target, file(copyName), error)) << error;
    EXPECT_EQ(contents(target), old);
    EXPECT_EQ(contents(file("b.csv")), old); // still one file
    left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.csv", "b.csv"}));

    // Killed again, and this time the copy is thrown away.
    saveKilledHalfWay(files, target, false, big, 8192);
    const std::optional<std::string> copy = files.interruptedSaveCopy(target);
    ASSERT_TRUE(copy.has_value());
    const std::string partial = contents(target);
    files.discardInterruptedSave(*copy);
    EXPECT_EQ(contents(target), partial);
    EXPECT_EQ(entries().size(), 2u);
    ::unlink(file("b.csv").c_str());

    // Killed while the copy of the old content was being written: the file is whole, the cut
    // copy is never offered in its place and goes at the next open.
    const std::string large(10000, 'L');
    put(target, large);
    ASSERT_EQ(::link(target.c_str(), file("b.csv").c_str()), 0);
    saveKilledHalfWay(files, target, false, {"new"}, 8192);
    EXPECT_EQ(contents(target), large);
    EXPECT_EQ(entries().size(), 3u);
    EXPECT_EQ(files.interruptedSaveCopy(target), std::nullopt);
    EXPECT_EQ(entries().size(), 2u);
    ::unlink(file("b.csv").c_str());

    // By rename with a named temporary file: the new content is left under a name of its
    // own, which the next open or save removes. An unnamed one leaves nothing at all.
    put(target, old);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        child = saveKilledHalfWay(files, target, named, big, 8192);
        EXPECT_EQ(contents(target), old);
        left = entries();
        std::sort(left.begin(), left.end());
        if (named) {
            ASSERT_EQ(left.size(), 2u);
            EXPECT_EQ(
                left[0].rfind(".a.csv.celdo-new-" + host() + "-" + std::to_string(child) + "-", 0),
                0u)
                << left[0];
        }
        EXPECT_EQ(files.interruptedSaveCopy(target), std::nullopt);
        EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
    }
}

TEST_F(TextFilesTest, LeftoversOfARunningProcessOrOfNoneOfOursAreNotTouched)
{
    const std::string target = file("a.csv");
    put(target, "partial");
    struct stat st {};
    ::stat(target.c_str(), &st);
    char ident[64];
    std::snprintf(ident, sizeof ident, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // A process that has ended: a child that is gone.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string mine = host() + "-" + std::to_string(::getpid());
    const std::string gone = host() + "-" + std::to_string(ended);
    const std::string elsewhere = "other-host-" + std::to_string(ended); // another machine's

    const std::vector<std::string> kept = {
        ".a.csv.celdo-new-" + mine + "-AbCd12", // this process is running
        ".a.csv.celdo-old-" + mine + "-" + ident + "-AbCd12",
        ".celdo-Ab12Cd",                                       // no process named
        ".a.csv.celdo-old-" + gone + "-" + ident + "-toolong", // not a name of ours
        "a.csv.celdo-new-" + gone + "-AbCd12",                 // not hidden: the user's
        ".a.csv.celdo-old-" + gone + "-1-1-AbCd12",            // another file's
        ".a.csv.celdo-new-" + elsewhere + "-AbCd12",           // in a shared folder
        ".a.csv.celdo-old-" + elsewhere + "-" + ident + "-AbCd12",
        ".a.csv.celdo-new-" + std::to_string(ended) + "-AbCd12", // no machine named
    };
    for (const std::string &name : kept)
        put(file(name), "old");
    put(file(".a.csv.celdo-new-" + gone + "-AbCd12"), "new"); // removed
    put(file(".a.csv.celdo-old-" + gone + "-" + ident + "-Same12"),
        "partial"); // nothing to restore

    EXPECT_EQ(files.interruptedSaveCopy(target), std::nullopt);
    std::vector<std::string> left = entries(), expected = kept;
    expected.push_back("a.csv");
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);

    // The copy of the ended process is offered, the newest of two.
    const std::string older = file(".a.csv.celdo-old-" + gone + "-" + ident + "-Older1");
    const std::string newer = file(".a.csv.celdo-old-" + gone + "-" + ident + "-Newer1");
    put(older, "older");
    put(newer, "newer");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    ::utimensat(AT_FDCWD, older.c_str(), times, 0);
    EXPECT_EQ(files.interruptedSaveCopy(target), newer);
    ::unlink(older.c_str());
    ::unlink(newer.c_str());
    // One named after another name of the same file (a hard link) is the file's too.
    const std::string otherName = file(".b.csv.celdo-old-" + gone + "-" + ident + "-OthNm1");
    put(otherName, "other name");
    EXPECT_EQ(files.interruptedSaveCopy(target), otherName);
    ::unlink(otherName.c_str());

    if (::geteuid() == 0) {
        // One that another user put there is not trusted.
        put(newer, "planted");
        ASSERT_EQ(::chown(newer.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(files.interruptedSaveCopy(target), std::nullopt);
    }
}

TEST_F(TextFilesTest, ACopyInTheTemporaryFolderIsFoundForItsFile)
{
    // A shared folder the user cannot write: the copy of the old content went to the
    // temporary folder, where the next open looks for it too.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a folder that the user cannot write but root can";
    ::mkdir(file("sub").c_str(), 0777);
    ::chmod(file("sub").c_str(), 0777);
    const std::string target = file("a.csv"), old(4000, 'o');
    put(target, old);
    ::chmod(target.c_str(), 0666);
    ::chmod(dir.c_str(), 0755);
    const std::string report = inChild(
        [&] {
            ::setenv("TMPDIR", file("sub").c_str(), 1);
            const pid_t saver = ::fork();
            if (saver == 0) {
                std::string error;
                files.writeLines("/dev/null/none", {}, error);
                std::signal(SIGXFSZ, SIG_DFL);
                rlimit noCore{0, 0}, size{8192, 8192};
                ::setrlimit(RLIMIT_CORE, &noCore);
                ::setrlimit(RLIMIT_FSIZE, &size);
                files.writeLines(target, std::vector<std::string>(100, std::string(98, 'x')),
                                 error);
                ::_exit(0);
            }
            ::waitpid(saver, nullptr, 0);
            const std::optional<std::string> copy = files.interruptedSaveCopy(target);
            if (!copy)
                return std::string("no copy");
            std::string error;
            return copy->substr(0, file("sub/.a.csv.celdo-old-").size()) + " "
                   + (files.restoreInterruptedSave(target, *copy, error) ? "restored" : error);
        },
        kNobody);
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(report, file("sub/.a.csv.celdo-old-") + " restored");
    EXPECT_EQ(contents(target), old);
    EXPECT_EQ(::rmdir(file("sub").c_str()), 0); // nothing left in it
}

TEST_F(TextFilesTest, AFileWithTheLongestNameIsSavedAndItsCopyFound)
{
    // The temporary names cut the file's name so that they stay within 255 bytes.
    const std::string target = file(std::string(NAME_MAX, 'n'));
    const std::string old(4000, 'o');
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        put(target, old);
        forceNamedTemporaryFiles(named);
        std::string error;
        EXPECT_TRUE(files.writeLines(target, {"new"}, error)) << error;
        forceNamedTemporaryFiles(false);
        EXPECT_EQ(contents(target), "new\r\n");
    }
    put(target, old);
    ASSERT_EQ(::link(target.c_str(), file("b.csv").c_str()), 0);
    saveKilledHalfWay(files, target, false, std::vector<std::string>(100, std::string(98, 'x')),
                      8192);
    const std::optional<std::string> copy = files.interruptedSaveCopy(target);
    ASSERT_TRUE(copy.has_value());
    EXPECT_LE(copy->size() - dir.size() - 1, static_cast<std::size_t>(NAME_MAX));
    EXPECT_EQ(contents(*copy), old);
    ::unlink(copy->c_str());
    ::unlink(target.c_str());
}

TEST_F(TextFilesTest, ACopyWhoseSaveFinishedIsRemovedAndOneOfACutFileIsOfferedAsSuch)
{
    // The copy's name records the size and checksum of the content its save was writing.
    const std::string target = file("a.csv");
    put(target, "new content\r\n");
    struct stat st {};
    ::stat(target.c_str(), &st);
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    char ident[64];
    std::snprintf(ident, sizeof ident, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    const std::string stem = ".a.csv.celdo-old-" + host() + "-" + std::to_string(ended) + "-"
                             + ident;
    const auto record = [](const std::string &bytes) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "-n%zu-%016llx", bytes.size(),
                      static_cast<unsigned long long>(file_writing::contentChecksum(bytes)));
        return std::string(buf);
    };
    const struct {
        const char *what;
        std::string name;
        std::optional<InterruptedFile> offered; // nothing: removed
    } cases[] = {
        {"the save wrote all of it", stem + record("new content\r\n") + "-Fin123", {}},
        {"the save was cut", stem + record("new content\r\nand more\r\n") + "-Cut123",
         InterruptedFile::Cut},
        {"the same size, other bytes", stem + record("new contenT\r\n") + "-Sum123",
         InterruptedFile::Cut},
        {"a name without the record", stem + "-Old123", InterruptedFile::Unknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put(file(c.name), "old content\r\n");
        const std::optional<std::string> copy = files.interruptedSaveCopy(target);
        if (c.offered) {
            ASSERT_EQ(copy, file(c.name));
            EXPECT_EQ(files.interruptedFileState(*copy), *c.offered);
            ::unlink(copy->c_str());
        } else {
            EXPECT_EQ(copy, std::nullopt);
        }
        EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
    }
}

TEST_F(TextFilesTest, ARestoreCutOffLeavesTheWholeCopyAndNoCopyOfTheCutFile)
{
    // A save in place of a file with two names is cut off; so is the restore of its copy.
    // The restore writes in place without a copy of its own: what is left is the first copy,
    // found again through either name, and a restore to the end puts the old content back.
    const std::string old(6000, 'o');
    const std::string target = file("a.csv");
    put(target, old);
    ASSERT_EQ(::link(target.c_str(), file("b.csv").c_str()), 0);
    saveKilledHalfWay(files, target, false, std::vector<std::string>(100, std::string(98, 'x')),
                      8192);
    const std::optional<std::string> copy = files.interruptedSaveCopy(file("b.csv"));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(files.interruptedFileState(*copy), InterruptedFile::Cut);
    // The cut file is its new content up to the limit, then its old content.
    ASSERT_EQ(contents(target).substr(0, 100), std::string(98, 'x') + "\r\n");

    // The restore, killed by the file size limit half way through its write: the file is
    // made shorter first so that the limit cuts the restore itself.
    ::truncate(target.c_str(), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        files.writeLines("/dev/null/none", {}, error);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit noCore{0, 0}, size{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &size);
        files.restoreInterruptedSave(target, *copy, error);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    EXPECT_EQ(contents(target), std::string(4096, 'o'));
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 3u); // the two names and the first copy, nothing more
    EXPECT_EQ(file(left[0]), *copy);
    EXPECT_EQ(contents(*copy), old);
    for (const char *name : {"a.csv", "b.csv"})
        EXPECT_EQ(files.interruptedSaveCopy(file(name)), copy) << name;

    std::string error;
    ASSERT_TRUE(files.restoreInterruptedSave(file("b.csv"), *copy, error)) << error;
    EXPECT_EQ(contents(target), old);
    left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.csv", "b.csv"}));
    struct stat a {
    }, b{};
    ::stat(target.c_str(), &a);
    ::stat(file("b.csv").c_str(), &b);
    EXPECT_EQ(a.st_ino, b.st_ino); // still one file
}

TEST_F(TextFilesTest, ACopyIsFoundThroughANameOfTheFileInAnotherFolder)
{
    // The copy lies beside the name the save went through; the name in the other folder finds
    // it by the pointer the save left, which goes with the copy.
    ASSERT_EQ(::mkdir(file("sub").c_str(), 0700), 0);
    const std::string target = file("a.csv"), other = file("sub/y.csv"), old(4000, 'o');
    put(target, old);
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    saveKilledHalfWay(files, target, false, std::vector<std::string>(100, std::string(98, 'x')),
                      8192);
    ASSERT_EQ(pointers().size(), 1u);
    const std::optional<std::string> copy = files.interruptedSaveCopy(other);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->rfind(file(".a.csv.celdo-old-"), 0), 0u) << *copy;
    EXPECT_EQ(pointers(), std::vector<std::string>{copy->substr(dir.size() + 1)});
    std::string error;
    ASSERT_TRUE(files.restoreInterruptedSave(other, *copy, error)) << error;
    EXPECT_EQ(contents(other), old);
    EXPECT_TRUE(pointers().empty());
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.csv", "sub"}));

    // A save that finishes leaves no pointer; one whose copy is gone is cleared away.
    std::string e;
    ASSERT_TRUE(files.writeLines(other, {"new"}, e)) << e;
    EXPECT_TRUE(pointers().empty());
    ::symlink(file(".gone.csv.celdo-old-h-1-1-1-AbCd12").c_str(),
              (state + "/celdo/saves/.gone.csv.celdo-old-h-1-1-1-AbCd12").c_str());
    EXPECT_EQ(files.interruptedSaveCopy(other), std::nullopt);
    EXPECT_TRUE(pointers().empty());
}

TEST_F(TextFilesTest, NewContentLeftByAProcessNotYetReapedIsRemoved)
{
    // Killed, not yet reaped by its parent (a zombie): its number still answers, but it has
    // ended.
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, zombie, &info, WEXITED | WNOWAIT), 0);
    put(file("a.csv"), "a");
    put(file(".a.csv.celdo-new-" + host() + "-" + std::to_string(zombie) + "-AbCd12"), "new");
    EXPECT_EQ(files.interruptedSaveCopy(file("a.csv")), std::nullopt);
    ::waitpid(zombie, nullptr, 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
}

namespace {

// Keeps, with each box, what the saved file held when the box was shown.
struct MessagesDuringSave : FakeMessages {
    std::string file;
    std::vector<std::string> fileAtShow;
    MsgAnswer show(MsgKind kind, const std::string &text, MsgButtons buttons) override
    {
        std::ifstream in(file, std::ios::binary);
        fileAtShow.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
        return FakeMessages::show(kind, text, buttons);
    }
};

} // namespace

// The folder of the pointers by which a file's other names find the copy of a save in place
// must be the user's own real folder. When the pointer cannot be left there (the folder taken
// by a file, a link, another user's), the save tells so before the file changes, naming the
// folder, the reason and the copy, and goes on; nothing is put or removed in a linked folder.
TEST_F(TextFilesTest, ASaveInPlaceWhosePointerCannotBeLeftIsToldBeforeTheFileChanges)
{
    ASSERT_EQ(::mkdir(file("sub").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(file("elsewhere").c_str(), 0700), 0);
    const std::string target = file("a.csv"), other = file("sub/y.csv");
    const std::string saves = state + "/celdo/saves";
    const std::string planted = file("elsewhere/.gone.csv.celdo-old-h-1-1-1-AbCd12");
    put(target, "old");
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    ASSERT_EQ(::symlink(file(".gone.csv.celdo-old-h-1-1-1-AbCd12").c_str(), planted.c_str()), 0);

    struct Case {
        const char *name;
        std::function<void()> plant;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"a file", [&] { put(saves, "x"); }, systemReason(ENOTDIR)},
        {"a link", [&] { ::symlink(file("elsewhere").c_str(), saves.c_str()); },
         kSymbolicLinkReason},
    };
    if (::geteuid() == 0)
        cases.push_back({"another user's",
                         [&] {
                             ::mkdir(saves.c_str(), 0700);
                             ::chown(saves.c_str(), kNobody, kNobody);
                         },
                         kOtherUsersReason});
    FakePlatform fp;
    MessagesDuringSave messages;
    messages.file = other;
    Platform pf{messages,    fp.dialogs, fp.modal,    fp.events, files,
                fp.settings, fp.help,    fp.switcher, fp.screen};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(state + "/celdo");
        c.plant();
        put(target, "old");
        messages.clear();
        messages.fileAtShow.clear();
        messages.expect({MsgAnswer::Ok});
        ASSERT_TRUE(writeFileOrWarn(pf, other, TextLines(std::vector<std::string>{"new"})));
        EXPECT_EQ(contents(target), "new\r\n");
        ASSERT_EQ(messages.shown.size(), 1U);
        const std::string &text = messages.shown[0].text;
        const std::string head = "   保存前の内容の場所を " + saves + " に書き込めません。\n\r   "
                                 + c.reason + "\n\r   保存が途中で終わったときは、保存前の内容が "
                                 + file("sub/.y.csv.celdo-old-");
        const std::string tail = " に残ります。\n\r   このファイルをほかの名前（ハードリンク）"
                                 "で開いたときには、それを戻すかどうか尋ねられません。           ";
        EXPECT_EQ(text.rfind(head, 0), 0U) << text;
        EXPECT_TRUE(text.size() > tail.size() && text.substr(text.size() - tail.size()) == tail)
            << text;
        EXPECT_EQ(messages.shown[0].kind, MsgKind::Warning);
        EXPECT_EQ(messages.fileAtShow, std::vector<std::string>{"old"});
        // The pointers of a folder that is not used are neither read nor cleared away.
        EXPECT_EQ(files.interruptedSaveCopy(other), std::nullopt);
        EXPECT_EQ(std::filesystem::symlink_status(planted).type(),
                  std::filesystem::file_type::symlink);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file("elsewhere")),
                                std::filesystem::directory_iterator()),
                  1);
    }

    // Where the pointer can be left, nothing is said.
    std::filesystem::remove_all(state);
    messages.clear();
    ASSERT_TRUE(writeFileOrWarn(pf, other, TextLines(std::vector<std::string>{"again"})));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(contents(target), "again\r\n");
}
