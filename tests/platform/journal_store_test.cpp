#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/journal.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/journal_store.h"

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
