#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/journal.h"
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

} // namespace
