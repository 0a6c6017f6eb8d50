#pragma once

// What the tests of the journal's folder and of its writer share: a folder of their own, a
// journaled document, journals as ended processes leave them, and a child process to run in.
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

#include "core/edit_history.h"
#include "core/journal.h"
#include "core/text_lines.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/journal_folder.h"
#include "platform/journal_writer.h"

namespace journal_test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JournalTestFolder : ::testing::Test {
    fs::path top;
    JournalTestFolder()
    {
        char tmpl[] = "/tmp/celdo-journal-store-XXXXXX";
        top = ::mkdtemp(tmpl);
    }
    ~JournalTestFolder() override { fs::remove_all(top); }
};

// The header of a journal bound to the file at path, nothing else of it known.
inline journal::Header headerAt(const std::string &path)
{
    journal::Header h;
    h.path = path;
    return h;
}

// A document of one line bound to writer, whose change() the writer journals.
struct JournaledDocument {
    JournalWriter &writer;
    TextLines doc{std::vector<std::string>{"a,b"}};
    EditHistory history;
    char mark = 'a';
    explicit JournaledDocument(JournalWriter &w, const std::string &path = "/d/a.csv") : writer(w)
    {
        history.setListener(
            [this](const EditHistory::Change &c) { writer.append(c, doc, c.then); });
        journal::Header h;
        h.path = path;
        writer.bind(h);
    }
    void change(std::size_t bytes = 10)
    {
        const TextLines before = doc;
        doc[0] = std::string(bytes, ++mark);
        history.record(before, {1, false}, doc, {1, false});
    }
};

// The journal a process with the number pid would have left in folder for /d/a.csv: written
// by this process, whose writer ends without removing it (as a killed program's would), and
// renamed.
inline std::string leaveJournal(const fs::path &folder, pid_t pid)
{
    std::string mine;
    {
        JournalWriter writer{JournalFolder(folder.string())};
        JournaledDocument d(writer);
        d.change();
        writer.flush();
        mine = writer.currentFile();
    }
    const std::string tail = "-" + std::to_string(::getpid()) + ".journal";
    std::string theirs = mine.substr(0, mine.size() - tail.size()) + "-" + std::to_string(pid)
                         + ".journal";
    fs::rename(mine, theirs);
    return theirs;
}

// A journal as an ended process of this machine leaves it, last written at second `written`.
inline fs::path leaveJournal(const fs::path &folder, const std::string &hash,
                             const journal::Header &h, const std::string &line, std::time_t written)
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

inline journal::Header fileHeader(const std::string &path, std::uint64_t inode,
                                  journal::Content content)
{
    journal::Header h;
    h.path = path;
    h.device = 5;
    h.inode = inode;
    h.content = content;
    return h;
}

// The number of a process of ours that has ended and been reaped.
inline pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs body in a child process (where the journal's thread is its own), which ends with
// body's result as its exit status; a child that blocks is ended by its alarm, so that a
// writer that hangs fails the test instead of hanging it. Gives the child's wait status.
inline int inChild(const std::function<int()> &body)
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

} // namespace journal_test
