#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/journal.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/journal_store.h"
#include "platform/system_reason.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JournalStoreTest : ::testing::Test {
    fs::path top;
    JournalStoreTest()
    {
        char tmpl[] = "/tmp/celdo-journal-store-XXXXXX";
        top = ::mkdtemp(tmpl);
    }
    ~JournalStoreTest() override { fs::remove_all(top); }
};

// The header of a journal bound to the file at path, nothing else of it known.
journal::Header headerAt(const std::string &path)
{
    journal::Header h;
    h.path = path;
    return h;
}

// A document of one line bound to store, whose change() the store journals.
struct JournaledDocument {
    JournalStore &store;
    TextLines doc{std::vector<std::string>{"a,b"}};
    EditHistory history;
    char mark = 'a';
    explicit JournaledDocument(JournalStore &s, const std::string &path = "/d/a.csv") : store(s)
    {
        history.setListener([this](const EditHistory::Change &c) { store.append(c, doc, c.then); });
        journal::Header h;
        h.path = path;
        store.bind(h);
    }
    void change(std::size_t bytes = 10)
    {
        const TextLines before = doc;
        doc[0] = std::string(bytes, ++mark);
        history.record(before, {1, false}, doc, {1, false});
    }
};

// The journal a process with the number pid would have left in folder for /d/a.csv: written
// by this process, whose store ends without removing it (as a killed program's would), and
// renamed.
std::string leaveJournal(const fs::path &folder, pid_t pid)
{
    std::string mine;
    {
        JournalStore store(folder.string());
        JournaledDocument d(store);
        d.change();
        store.flush();
        mine = store.currentFile();
    }
    const std::string tail = "-" + std::to_string(::getpid()) + ".journal";
    std::string theirs = mine.substr(0, mine.size() - tail.size()) + "-" + std::to_string(pid)
                         + ".journal";
    fs::rename(mine, theirs);
    return theirs;
}

// The number of a process of ours that has ended and been reaped.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs body in a child process (where the journal's thread is its own), which ends with
// body's result as its exit status; a child that blocks is ended by its alarm, so that a
// store that hangs fails the test instead of hanging it. Gives the child's wait status.
int inChild(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::alarm(20);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(JournalStoreTest, AJournalPastTwiceTheDocumentIsRewrittenAsItsSnapshot)
{
    // 1000 lines of 100 bytes, each change rewriting 40 of them: after 40 changes the
    // journal would hold twice the document.
    std::vector<std::string> lines;
    for (int k = 0; k < 1000; ++k)
        lines.push_back(std::string(99, static_cast<char>('a' + k % 26)) + ",");
    const TextLines base(lines);
    TextLines doc = base;
    EditHistory history;
    JournalStore store((top / "state").string());
    journal::Header h;
    h.path = "/d/big.csv";
    store.bind(h);
    history.setListener([&](const EditHistory::Change &c) { store.append(c, doc, c.then); });
    std::size_t largest = 0;
    for (int step = 0; step < 120; ++step) {
        const TextLines before = doc;
        for (int k = 0; k < 40; ++k)
            doc[(step * 40 + k) % 1000] = std::to_string(step) + "," + std::to_string(k);
        history.record(before, {step, false}, doc, {step + 1, false});
        if (step % 7 == 3)
            history.undo(doc);
        if (step % 10 == 0) {
            store.flush();
            largest = std::max<std::size_t>(largest, fs::file_size(store.currentFile()));
        }
    }
    store.flush();
    const std::string bytes = readAll(store.currentFile());
    // Never much past twice the document (and the changes since its last snapshot).
    EXPECT_LT(largest, 3 * base.byteCount());
    const journal::Parsed p = journal::parse(bytes);
    ASSERT_TRUE(p.valid);
    EXPECT_FALSE(p.cut);
    EXPECT_TRUE(p.startsWithSnapshot());
    EXPECT_EQ(p.header.path, "/d/big.csv");
    TextLines replayed;
    EditHistory again;
    EXPECT_TRUE(journal::replay(p, &base, replayed, again).fitted);
    EXPECT_EQ(replayed.toStrings(), doc.toStrings());
    // The rewrite left nothing beside the journal.
    EXPECT_EQ(std::distance(fs::directory_iterator(top / "state"), fs::directory_iterator()), 1);
}

// A write the system refuses on the journal's thread (the file may grow no further, as on a
// full disk): told once, the document's journaling stopped, taken up again at the next bind.
TEST_F(JournalStoreTest, AFailedWriteIsToldOnceAndTheNextBindJournalsAgain)
{
    JournalStore store((top / "state").string());
    std::atomic<int> told{0};
    store.setFailureListener([&] { ++told; });
    TextLines doc(std::vector<std::string>{"a,b"});
    EditHistory history;
    history.setListener([&](const EditHistory::Change &c) { store.append(c, doc, c.then); });
    char mark = 'a';
    const auto change = [&](std::size_t bytes) {
        const TextLines before = doc;
        doc[0] = std::string(bytes, ++mark);
        history.record(before, {1, false}, doc, {1, false});
    };
    journal::Header h;
    h.path = "/d/a.csv";
    store.bind(h);
    change(10);
    store.flush();
    const std::string file = store.currentFile();
    const std::uintmax_t written = fs::file_size(file);
    EXPECT_FALSE(store.takeFailure());

    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = written + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    change(200); // written in part
    change(200);
    store.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_EQ(told, 1);
    const std::optional<JournalFailure> f = store.takeFailure();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->path, file);
    EXPECT_EQ(f->error, EFBIG);
    EXPECT_FALSE(store.takeFailure());
    // Nothing more is appended behind the record written in part.
    const std::uintmax_t stopped = fs::file_size(file);
    change(10);
    store.flush();
    EXPECT_EQ(fs::file_size(file), stopped);
    EXPECT_EQ(told, 1);

    store.bind(h);
    change(10);
    store.flush();
    EXPECT_FALSE(store.takeFailure());
    EXPECT_EQ(told, 1);
    const std::string bytes = readAll(store.currentFile());
    const journal::Parsed p = journal::parse(bytes);
    EXPECT_TRUE(p.valid);
    EXPECT_FALSE(p.cut);
    EXPECT_EQ(p.records.size(), 1U);

    // A failure not yet taken when another document is bound is not that document's.
    store.unbind();
    store.bind(h);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    change(200);
    store.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_EQ(told, 2);
    store.bind(h);
    store.flush();
    EXPECT_FALSE(store.takeFailure());
}

// A process killed but not yet reaped by its parent (a zombie) still answers to its number;
// its journal is a left one all the same.
TEST_F(JournalStoreTest, AJournalOfAProcessNotYetReapedIsLeft)
{
    const pid_t zombie = ::fork();
    if (zombie == 0)
        ::_exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, zombie, &info, WEXITED | WNOWAIT), 0); // ended, not reaped
    const std::string left = leaveJournal(top / "state", zombie);
    JournalStore store((top / "state").string());
    const std::vector<LeftJournal> found = store.leftFor(headerAt("/d/a.csv"));
    ::waitpid(zombie, nullptr, 0);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].file, left);
}

// A named pipe in the place of this process's own journal: the open neither blocks (no
// reader) nor writes into it (a reader there); journaling stops as for any failure, told
// with the pipe's path, and the store ends.
TEST_F(JournalStoreTest, ANamedPipeAtTheJournalsNameIsRefusedWithoutBlocking)
{
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader);
        const fs::path folder = top / (reader ? "read" : "unread");
        const int status = inChild([&] {
            JournalStore store(folder.string());
            JournaledDocument d(store);
            d.change();
            store.flush();
            const std::string file = store.currentFile();
            JournaledDocument again(store); // bound anew: the journal goes, its name stays
            store.flush();
            if (file.empty() || fs::exists(file) || ::mkfifo(file.c_str(), 0600) != 0)
                return 10;
            const int readEnd = reader ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            again.change();
            store.flush(); // returns: the journal's thread is not held in open()
            const std::optional<JournalFailure> f = store.takeFailure();
            if (!f)
                return 11;
            if (f->path != file || f->reason != kNotRegularFileReason)
                return 12;
            char byte;
            if (reader && ::read(readEnd, &byte, 1) > 0)
                return 13; // something was written into the pipe
            struct stat st {};
            if (::lstat(file.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
                return 14; // the pipe is not the program's to remove
            return 0;
        });
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// The journals' folder must be the user's own real folder: through a link, or in another
// user's folder, nothing is read, removed or written, and the first change tells why.
TEST_F(JournalStoreTest, AJournalFolderThatIsALinkOrAnotherUsersIsNotUsed)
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
        JournalStore store(c.folder.string());
        EXPECT_TRUE(store.leftFor(headerAt("/d/a.csv")).empty());
        EXPECT_TRUE(store.orphans().empty());
        JournaledDocument d(store);
        d.change();
        store.flush();
        const std::optional<JournalFailure> f = store.takeFailure();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->path, c.folder.string());
        EXPECT_EQ(f->reason, c.reason);
        EXPECT_TRUE(store.currentFile().empty());
        untouched();
    }

    // The user's own folder that others may enter is closed to them, and used.
    ::chown(theirs.c_str(), ::geteuid(), ::getegid());
    ::chmod(theirs.c_str(), 0755);
    JournalStore store(theirs.string());
    EXPECT_EQ(store.leftFor(headerAt("/d/a.csv")).size(), 1U);
    EXPECT_FALSE(fs::exists(cut)); // a cut rewrite of an ended process goes
    JournaledDocument d(store);
    d.change();
    store.flush();
    EXPECT_FALSE(store.takeFailure());
    EXPECT_FALSE(store.currentFile().empty());
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
}

// A write past the file size limit fails with EFBIG, told as any failure, rather than
// SIGXFSZ ending the program: the store ignores the signal itself.
TEST_F(JournalStoreTest, AWritePastTheFileSizeLimitIsAFailureNotTheProgramsEnd)
{
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        JournalStore store((top / "state").string());
        JournaledDocument d(store);
        d.change();
        store.flush();
        const rlimit small{fs::file_size(store.currentFile()) + 100, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 10;
        d.change(300);
        store.flush();
        const std::optional<JournalFailure> f = store.takeFailure();
        return f && f->error == EFBIG && f->reason == systemReason(EFBIG) ? 0 : 11;
    });
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A journal as an ended process of this machine leaves it, last written at second `written`.
fs::path leaveJournal(const fs::path &folder, const std::string &hash, const journal::Header &h,
                      const std::string &line, std::time_t written)
{
    fs::create_directories(folder);
    std::string bytes;
    journal::appendHeader(bytes, h);
    journal::appendChange(bytes, journal::Kind::Recorded, 1, 1,
                          TextLines(std::vector<std::string>{line}), {1, false}, {1, false});
    const fs::path p = folder / (hash + "." + file_writing::machineName() + "-999999999.journal");
    std::ofstream(p, std::ios::binary) << bytes;
    const timespec times[2] = {{written, 0}, {written, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    return p;
}

journal::Header fileHeader(const std::string &path, std::uint64_t inode, journal::Content content)
{
    journal::Header h;
    h.path = path;
    h.device = 5;
    h.inode = inode;
    h.content = content;
    return h;
}

TEST_F(JournalStoreTest, LeftJournalsAreFoundByPathOrByTheirFileAndContentOldestFirst)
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
    JournalStore store(folder.string());
    std::vector<std::string> found;
    for (const LeftJournal &l : store.leftFor(file))
        found.push_back(l.file);
    EXPECT_EQ(found, (std::vector<std::string>{older, newer, link}));
    // Every file named is gone: all are listed, oldest first.
    const std::vector<LeftJournal> orphans = store.orphans();
    ASSERT_EQ(orphans.size(), 6U);
    EXPECT_EQ(orphans.front().file, older.string());
    EXPECT_EQ(orphans.back().file, link.string());
}

TEST_F(JournalStoreTest, JournalsAdoptedOneAfterTheOtherAreAppendedInOrder)
{
    const fs::path folder = top / "state";
    const journal::Header file = fileHeader("/d/a.csv", 7, journal::Content{3, 1});
    std::vector<LeftJournal> left;
    for (const char *line : {"first", "second"}) {
        const fs::path p = leaveJournal(folder, "7777777777777777", file, line, 1000);
        auto bytes = std::make_shared<std::string>(readAll(p));
        const fs::path moved = folder / (std::string(line) + "-" + p.filename().string());
        fs::rename(p, moved);
        left.push_back(LeftJournal{moved.string(), bytes, journal::parse(*bytes)});
    }
    JournalStore store(folder.string());
    store.bind(file);
    for (const LeftJournal &l : left)
        store.adopt(l, l.parsed.recordsStart, l.parsed.wholeBytes);
    store.flush();
    const std::string bytes = readAll(store.currentFile());
    const journal::Parsed own = journal::parse(bytes);
    ASSERT_TRUE(own.valid);
    EXPECT_EQ(own.header.content, file.content);
    ASSERT_EQ(own.records.size(), 2U);
    EXPECT_EQ(own.records[0].put, (std::vector<std::string_view>{"first"}));
    EXPECT_EQ(own.records[1].put, (std::vector<std::string_view>{"second"}));
    for (const LeftJournal &l : left)
        EXPECT_FALSE(fs::exists(l.file));
}

} // namespace
