#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/posix_text_files.h"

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

TEST_F(TextFilesTest, AWriteThatFailsLeavesTheOldFileWhole)
{
    std::string old;
    for (int i = 0; i < 1000; ++i)
        old += "old line " + std::to_string(i) + "\r\n";
    put(file("a.csv"), old);

    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file size limit makes the write fail half way; SIGXFSZ must not end the program.
        ::close(pipeFd[0]);
        rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const std::vector<std::string> lines(5000, std::string(100, 'x'));
        const bool ok = files.writeLines(file("a.csv"), lines, error);
        const std::string report = (ok ? "ok:" : "failed:") + error;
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
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the writer was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(report, std::string("failed:") + std::strerror(EFBIG));
    EXPECT_EQ(contents(file("a.csv")), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.csv"});
}

TEST_F(TextFilesTest, FailuresGiveTheSystemsReason)
{
    std::string error;
    EXPECT_FALSE(files.writeLines(file("missing/a.csv"), {"x"}, error));
    EXPECT_EQ(error, std::strerror(ENOENT));

    ::mkdir(file("sub").c_str(), 0700);
    EXPECT_FALSE(files.writeLines(file("sub"), {"x"}, error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(TextFilesTest, AReadOnlyFolderRefusesTheWrite)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    put(file("a.csv"), "old\r\n");
    ::chmod(dir.c_str(), 0500);
    std::string error;
    EXPECT_FALSE(files.writeLines(file("a.csv"), {"new"}, error));
    EXPECT_EQ(error, std::strerror(EACCES));
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(contents(file("a.csv")), "old\r\n");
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
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_EQ(files.openRead(file("none.csv"), error), nullptr);
    EXPECT_EQ(error, std::strerror(ENOENT));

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
    EXPECT_EQ(f->errorText(), std::strerror(EIO));
}
