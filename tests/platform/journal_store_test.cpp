#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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

} // namespace
