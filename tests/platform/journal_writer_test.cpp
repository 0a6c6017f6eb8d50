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
#include "journal_fixture.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/file_writing/writer_test_hooks.h"
#include "platform/journal_folder.h"
#include "platform/journal_writer.h"
#include "platform/system_reason.h"

namespace {

using namespace journal_test;
using JournalWriterTest = JournalTestFolder;

TEST_F(JournalWriterTest, AJournalPastTwiceTheDocumentIsRewrittenAsItsSnapshot)
{
    // 1000 lines of 100 bytes, each change rewriting 40 of them: after 40 changes the
    // journal would hold twice the document.
    std::vector<std::string> lines;
    for (int k = 0; k < 1000; ++k)
        lines.push_back(std::string(99, static_cast<char>('a' + k % 26)) + ",");
    const TextLines base(lines);
    TextLines doc = base;
    EditHistory history;
    JournalWriter writer{JournalFolder((top / "state").string())};
    journal::Header h;
    h.path = "/d/big.csv";
    writer.bind(h);
    history.setListener([&](const EditHistory::Change &c) { writer.append(c, doc, c.then); });
    std::size_t largest = 0;
    for (int step = 0; step < 120; ++step) {
        const TextLines before = doc;
        for (int k = 0; k < 40; ++k)
            doc[(step * 40 + k) % 1000] = std::to_string(step) + "," + std::to_string(k);
        history.record(before, {step, false}, doc, {step + 1, false});
        if (step % 7 == 3)
            history.undo(doc);
        if (step % 10 == 0) {
            writer.flush();
            largest = std::max<std::size_t>(largest, fs::file_size(writer.currentFile()));
        }
    }
    writer.flush();
    const std::string bytes = readAll(writer.currentFile());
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
TEST_F(JournalWriterTest, AFailedWriteIsToldOnceAndTheNextBindJournalsAgain)
{
    JournalWriter writer{JournalFolder((top / "state").string())};
    std::atomic<int> told{0};
    writer.setFailureListener([&] { ++told; });
    TextLines doc(std::vector<std::string>{"a,b"});
    EditHistory history;
    history.setListener([&](const EditHistory::Change &c) { writer.append(c, doc, c.then); });
    char mark = 'a';
    const auto change = [&](std::size_t bytes) {
        const TextLines before = doc;
        doc[0] = std::string(bytes, ++mark);
        history.record(before, {1, false}, doc, {1, false});
    };
    journal::Header h;
    h.path = "/d/a.csv";
    writer.bind(h);
    change(10);
    writer.flush();
    const std::string file = writer.currentFile();
    const std::uintmax_t written = fs::file_size(file);
    EXPECT_FALSE(writer.takeFailure());

    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = written + 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    change(200); // written in part
    change(200);
    writer.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_EQ(told, 1);
    const std::optional<JournalFailure> f = writer.takeFailure();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->path, file);
    EXPECT_EQ(f->error, EFBIG);
    EXPECT_FALSE(writer.takeFailure());
    // Nothing more is appended behind the record written in part.
    const std::uintmax_t stopped = fs::file_size(file);
    change(10);
    writer.flush();
    EXPECT_EQ(fs::file_size(file), stopped);
    EXPECT_EQ(told, 1);

    writer.bind(h);
    change(10);
    writer.flush();
    EXPECT_FALSE(writer.takeFailure());
    EXPECT_EQ(told, 1);
    const std::string bytes = readAll(writer.currentFile());
    const journal::Parsed p = journal::parse(bytes);
    EXPECT_TRUE(p.valid);
    EXPECT_FALSE(p.cut);
    EXPECT_EQ(p.records.size(), 1U);

    // A failure not yet taken when another document is bound is not that document's.
    writer.unbind();
    writer.bind(h);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    change(200);
    writer.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &was), 0);
    EXPECT_EQ(told, 2);
    writer.bind(h);
    writer.flush();
    EXPECT_FALSE(writer.takeFailure());
}

// The journal's name, and its rewrite's rename, reach the disk with an fsync of the folder:
// one that fails is a failure of the journal as any other, told once with the folder's path,
// whether the journal was being made or rewritten, and nothing more is written until the next
// bind.
TEST_F(JournalWriterTest, AFailedSyncOfTheFolderIsToldAsAJournalFailure)
{
    struct NoFaultsAfter {
        ~NoFaultsAfter() { injectWriterFaults({}); }
    } noFaultsAfter;
    const fs::path folder = top / "state";
    JournalWriter writer{JournalFolder(folder.string())};
    std::atomic<int> told{0};
    writer.setFailureListener([&] { ++told; });
    const auto toldOfTheFolder = [&] {
        const std::optional<JournalFailure> f = writer.takeFailure();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->path, folder.string());
        EXPECT_EQ(f->error, EIO);
        EXPECT_EQ(f->reason, systemReason(EIO));
        EXPECT_FALSE(writer.takeFailure());
    };

    // The journal made: its header is written, and then the folder's sync fails.
    injectWriterFaults({EIO, 0});
    JournaledDocument d(writer);
    d.change();
    writer.flush();
    EXPECT_EQ(told, 1);
    toldOfTheFolder();
    const std::string made = writer.currentFile();
    ASSERT_FALSE(made.empty());
    const std::uintmax_t stopped = fs::file_size(made);
    d.change();
    writer.flush();
    EXPECT_EQ(fs::file_size(made), stopped);
    EXPECT_EQ(told, 1);

    // The journal rewritten: the snapshot has taken the journal's name when the folder's sync
    // fails, and nothing is appended behind it. Changes of 250 bytes pass the least size a
    // journal is rewritten at (64 KiB) within 300 changes, and once only.
    injectWriterFaults({});
    JournaledDocument big(writer);
    big.change();
    writer.flush();
    EXPECT_FALSE(writer.takeFailure());
    injectWriterFaults({EIO, 0});
    for (int k = 0; k < 300; ++k)
        big.change(250);
    writer.flush();
    EXPECT_EQ(told, 2);
    toldOfTheFolder();
    const std::string bytes = readAll(writer.currentFile());
    const journal::Parsed p = journal::parse(bytes);
    ASSERT_TRUE(p.valid);
    EXPECT_FALSE(p.cut);
    EXPECT_TRUE(p.startsWithSnapshot());
    EXPECT_EQ(p.records.size(), 1U);

    // Bound again with the folder syncing, the document is journaled again.
    injectWriterFaults({});
    JournaledDocument again(writer);
    again.change();
    writer.flush();
    EXPECT_FALSE(writer.takeFailure());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(journal::parse(readAll(writer.currentFile())).records.size(), 1U);
}

// A named pipe in the place of this process's own journal: the open neither blocks (no
// reader) nor writes into it (a reader there); journaling stops as for any failure, told
// with the pipe's path, and the writer ends.
TEST_F(JournalWriterTest, ANamedPipeAtTheJournalsNameIsRefusedWithoutBlocking)
{
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader);
        const fs::path folder = top / (reader ? "read" : "unread");
        const int status = inChild([&] {
            JournalWriter writer{JournalFolder(folder.string())};
            JournaledDocument d(writer);
            d.change();
            writer.flush();
            const std::string file = writer.currentFile();
            JournaledDocument again(writer); // bound anew: the journal goes, its name stays
            writer.flush();
            if (file.empty() || fs::exists(file) || ::mkfifo(file.c_str(), 0600) != 0)
                return 10;
            const int readEnd = reader ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
            again.change();
            writer.flush(); // returns: the journal's thread is not held in open()
            const std::optional<JournalFailure> f = writer.takeFailure();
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

// A write past the file size limit fails with EFBIG, told as any failure, rather than
// SIGXFSZ ending the program: the writer ignores the signal itself.
TEST_F(JournalWriterTest, AWritePastTheFileSizeLimitIsAFailureNotTheProgramsEnd)
{
    const int status = inChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        JournalWriter writer{JournalFolder((top / "state").string())};
        JournaledDocument d(writer);
        d.change();
        writer.flush();
        const rlimit small{fs::file_size(writer.currentFile()) + 100, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 10;
        d.change(300);
        writer.flush();
        const std::optional<JournalFailure> f = writer.takeFailure();
        return f && f->error == EFBIG && f->reason == systemReason(EFBIG) ? 0 : 11;
    });
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(JournalWriterTest, JournalsAdoptedOneAfterTheOtherAreAppendedInOrder)
{
    const fs::path folder = top / "state";
    const journal::Header file = fileHeader("/d/a.csv", 7, journal::Content{3, 1});
    std::vector<CrashJournal> left;
    for (const char *line : {"first", "second"}) {
        const fs::path p = leaveJournal(folder, "7777777777777777", file, line, 1000);
        auto bytes = std::make_shared<std::string>(readAll(p));
        const fs::path moved = folder / (std::string(line) + "-" + p.filename().string());
        fs::rename(p, moved);
        left.push_back(CrashJournal{moved.string(), bytes, journal::parse(*bytes)});
    }
    JournalWriter writer{JournalFolder(folder.string())};
    writer.bind(file);
    for (const CrashJournal &l : left)
        writer.takeOver(l, l.parsed.recordsStart, l.parsed.wholeBytes);
    writer.flush();
    const std::string bytes = readAll(writer.currentFile());
    const journal::Parsed own = journal::parse(bytes);
    ASSERT_TRUE(own.valid);
    EXPECT_EQ(own.header.content, file.content);
    ASSERT_EQ(own.records.size(), 2U);
    EXPECT_EQ(own.records[0].put, (std::vector<std::string_view>{"first"}));
    EXPECT_EQ(own.records[1].put, (std::vector<std::string_view>{"second"}));
    for (const CrashJournal &l : left)
        EXPECT_FALSE(fs::exists(l.file));
}

} // namespace
