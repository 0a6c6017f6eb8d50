#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/journal.h"
#include "journal_fixture.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/journal_folder.h"
#include "platform/journal_writer.h"
#include "platform/system_reason.h"

namespace {

using namespace journal_test;
using JournalFolderTest = JournalTestFolder;

// A process killed but not yet reaped by its parent (a zombie) still answers to its number;
// its journal is a left one all the same.
TEST_F(JournalFolderTest, AJournalOfAProcessNotYetReapedIsLeft)
{
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, zombie, &info, WEXITED | WNOWAIT), 0); // ended, not reaped
    const std::string left = leaveJournal(top / "state", zombie);
    const JournalFolder folder((top / "state").string());
    const std::vector<CrashJournal> found = folder.crashJournalsFor(headerAt("/d/a.csv"));
    ::waitpid(zombie, nullptr, 0);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].file, left);
}

// The journals' folder must be the user's own real folder: through a link, or in another
// user's folder, nothing is read, removed or written, and the first change tells why.
TEST_F(JournalFolderTest, AJournalFolderThatIsALinkOrAnotherUsersIsNotUsed)
{
    const fs::path theirs = top / "theirs";
    const pid_t ended = endedProcess();
    const std::string left = leaveJournal(theirs, ended);
    const std::string cut = theirs
                            / ("0123456789abcdef." + file_writing::machineName() + "-"
                               + std::to_string(ended) + ".journal.new");
    std::ofstream(cut) << "cut";
    const auto untouched = [&] {
        EXPECT_TRUE(fs::exists(left));
        EXPECT_TRUE(fs::exists(cut));
        EXPECT_EQ(std::distance(fs::directory_iterator(theirs), fs::directory_iterator()), 2);
    };

    struct Case {
        fs::path folder;
        std::string reason;
    };
    std::vector<Case> cases;
    fs::create_directory_symlink(theirs, top / "link");
    cases.push_back({top / "link", kSymbolicLinkReason});
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        cases.push_back({theirs, kOtherUsersReason});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const JournalFolder folder(c.folder.string());
        JournalWriter writer(folder);
        EXPECT_TRUE(folder.crashJournalsFor(headerAt("/d/a.csv")).empty());
        EXPECT_TRUE(folder.orphans().empty());
        JournaledDocument d(writer);
        d.change();
        writer.flush();
        const std::optional<JournalFailure> f = writer.takeFailure();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->path, c.folder.string());
        EXPECT_EQ(f->reason, c.reason);
        EXPECT_TRUE(writer.currentFile().empty());
        untouched();
    }

    // The user's own folder that others may enter is closed to them, and used.
    ::chown(theirs.c_str(), ::geteuid(), ::getegid());
    ::chmod(theirs.c_str(), 0755);
    const JournalFolder folder(theirs.string());
    JournalWriter writer(folder);
    EXPECT_EQ(folder.crashJournalsFor(headerAt("/d/a.csv")).size(), 1U);
    EXPECT_FALSE(fs::exists(cut)); // a cut rewrite of an ended process goes
    JournaledDocument d(writer);
    d.change();
    writer.flush();
    EXPECT_FALSE(writer.takeFailure());
    EXPECT_FALSE(writer.currentFile().empty());
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
}

TEST_F(JournalFolderTest, LeftJournalsAreFoundByPathOrByTheirFileAndContentOldestFirst)
{
    const fs::path folder = top / "state";
    const journal::Content c{10, 0xC0FFEE};
    const journal::Content other{10, 0xBEEF};
    const journal::Content unknown;
    const journal::Header file = fileHeader("/gone/a.csv", 7, c);
    const fs::path newer = leaveJournal(folder, "1111111111111111", file, "1", 2000);
    // An earlier version's journal, by its path.
    const fs::path older = leaveJournal(folder, "2222222222222222",
                                        fileHeader("/gone/a.csv", 9, unknown), "2", 1000);
    // Another link of the same file, or the file renamed since, with the same content.
    const fs::path link = leaveJournal(folder, "3333333333333333",
                                       fileHeader("/gone/link.csv", 7, c), "3", 3000);
    // None of these is the file's: other content, another file with the same content, an
    // earlier version's journal under another name.
    leaveJournal(folder, "4444444444444444", fileHeader("/gone/b.csv", 7, other), "4", 1500);
    leaveJournal(folder, "5555555555555555", fileHeader("/gone/copy.csv", 8, c), "5", 1500);
    leaveJournal(folder, "6666666666666666", fileHeader("/gone/c.csv", 7, unknown), "6", 1500);
    const JournalFolder journals(folder.string());
    std::vector<std::string> found;
    for (const CrashJournal &l : journals.crashJournalsFor(file))
        found.push_back(l.file);
    EXPECT_EQ(found, (std::vector<std::string>{older, newer, link}));
    // Every file named is gone: all are listed, oldest first.
    const std::vector<CrashJournal> orphans = journals.orphans();
    ASSERT_EQ(orphans.size(), 6U);
    EXPECT_EQ(orphans.front().file, older.string());
    EXPECT_EQ(orphans.back().file, link.string());
}

} // namespace
