// The crash journal under fire: a scripted session of edits of every kind (record saves, line
// order saves, item settings, merges, quote conversions both ways, undo, redo) runs on the
// largest document in a process of its own, which is killed with SIGKILL at a random moment.
// A fresh process then opens the file as the user would, answers はい to the journal's offer,
// and the document it gets is compared byte for byte with the document after each change of
// the session, which it replays again without a kill: it must be the document after one of
// them, and no older than the last change made a second before the kill.
//
//     journal_kill_harness [KILLS] [SEED]      (QT_QPA_PLATFORM=offscreen is set for it)
//
// It prints one line per kill and the table of kills, recoveries and steps lost. Not a test of
// the suite: a hundred kills take minutes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "bench_support.h"
#include "core/journal.h"
#include "platform/journal_store.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"
#include "ui/byte_line_edit.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 9980 lines of 32 items, 191 bytes, 255 once quoted: room for a few merges of two lines.
constexpr int kLines = 9980;

std::string documentBytes()
{
    std::string b;
    for (int i = 0; i < kLines; ++i)
        b += bench::quotableLine(i) + "\r\n";
    return b;
}

std::string otherBytes()
{
    return bench::quotableLine(0) + "\r\n" + bench::quotableLine(7) + "\r\n";
}

// Every box answered as the session needs: はい to questions (the journal's offer too), the
// one button of a notice or refusal; never a save of the unsaved changes.
class AnsweringMessages : public Messages {
public:
    int shown = 0;
    std::vector<std::string> texts;
    MsgAnswer show(MsgKind, const std::string &text, MsgButtons buttons) override
    {
        ++shown;
        texts.push_back(text);
        switch (buttons) {
        case MsgButtons::Abort:
            return MsgAnswer::Abort;
        case MsgButtons::Ok:
            return MsgAnswer::Ok;
        case MsgButtons::YesNoCancel:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Yes;
        }
    }
};

void click(QDialog &d, const char *name)
{
    QTest::mouseClick(child<QPushButton>(d, name), Qt::LeftButton);
}

// The program on the scripted platform (its files, dialogs and windows), with a journal in
// folder when one is given.
struct Program {
    FakePlatform fp;
    AnsweringMessages messages;
    Platform pf{messages,    fp.dialogs, fp.modal,    fp.events, fp.files,
                fp.settings, fp.help,    fp.switcher, fp.screen};
    std::unique_ptr<JournalStore> store;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ProgramWindows> windows;
    std::string path;

    Program(const fs::path &dir, bool journaled) : path((dir / "doc.csv").string())
    {
        fp.files.files[path] = documentBytes();
        fp.files.files[(dir / "other.csv").string()] = otherBytes();
        if (journaled)
            store = std::make_unique<JournalStore>((dir / "state").string());
        w = std::make_unique<MainWindow>(pf, std::string(), nullptr, store.get());
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
        w->show();
        QApplication::processEvents();
        fp.dialogs.openAnswers.push_back(path);
        w->openFileFromDialog();
    }
    ~Program()
    {
        windows.reset();
        w.reset();
        store.reset();
    }
    const TextLines &doc() const { return w->state().documentLines; }
};

// One step of the session, drawn from rng: each kind of change the program makes.
void step(Program &p, std::mt19937 &rng, const fs::path &dir)
{
    const int lines = static_cast<int>(p.doc().size());
    const int row = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, lines - 1)));
    const unsigned kind = rng() % 9;
    const std::string digits = std::to_string(rng() % 1000);
    const int item = 1 + static_cast<int>(rng() % 31);
    switch (kind) {
    case 0: // a record edited and saved
    case 1:
        p.w->selectLine(row);
        p.fp.modal.then([&digits](QDialog &d) {
            ByteLineEdit *e = child<ByteLineEdit>(d, "Edit02");
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(digits.c_str()));
            click(d, "BtnSave");
        });
        p.w->editRecord();
        break;
    case 2: // a line moved up in the line order window
        p.w->selectLine(std::max(2, row));
        p.fp.modal.then([](QDialog &d) {
            click(d, "BtnUp");
            click(d, "BtnSave");
        });
        p.w->editLineOrder();
        break;
    case 3: // an item moved in front of the one before it, in every line
        p.w->selectLine(row);
        p.fp.modal.then([item](QDialog &d) {
            QListView *l = child<QListView>(d, "ListBox1");
            l->setCurrentIndex(l->model()->index(item, 0));
            click(d, "BtnUp");
            click(d, "BtnSave");
        });
        p.w->editItemSettings();
        break;
    case 4: // another file's two lines merged after the current line
        p.w->selectLine(row);
        p.fp.dialogs.openAnswers.push_back((dir / "other.csv").string());
        p.fp.modal.then([](QDialog &d) {
            click(d, "BtnFileOpen");
            click(d, "BtnNextSave");
        });
        p.w->mergeFile();
        break;
    case 5: // every item quoted, or every quote taken away
        p.w->selectLine(row);
        p.fp.modal.then([&p](QDialog &d) {
            const bool quoted = !p.doc().empty() && p.doc()[0].front() == '"';
            click(d, quoted ? "BtnQuatationDelSave" : "BtnQuatationAddSave");
        });
        p.w->convertQuotes();
        break;
    case 6:
    case 7:
        p.w->undo();
        break;
    default:
        p.w->redo();
        break;
    }
}

std::uint32_t sumOf(const TextLines &doc)
{
    std::uint32_t crc = 0;
    for (std::string_view l : doc) {
        crc = journal::crc32c(l.data(), l.size(), crc);
        crc = journal::crc32c("\n", 1, crc);
    }
    return crc;
}

// The killed process: the session, each step reported on stdout as it ends.
int runSession(const fs::path &dir, unsigned seed)
{
    Program p(dir, true);
    std::mt19937 rng(seed);
    std::printf("ready %08x\n", sumOf(p.doc()));
    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    for (int i = 1;; ++i) {
        step(p, rng, dir);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        std::printf("done %d %08x %lld\n", i, sumOf(p.doc()), static_cast<long long>(ms));
        std::fflush(stdout);
    }
}

// The next start: the journal offered and taken, then the session again without a journal,
// each of its documents compared with the one recovered.
int runRecovery(const fs::path &dir, unsigned seed, int steps)
{
    TextLines recovered;
    int boxes = 0;
    bool offered = false;
    {
        Program p(dir, true);
        recovered = p.doc();
        boxes = p.messages.shown;
        for (const std::string &t : p.messages.texts)
            offered = offered || t.find("前回保存されなかった変更") != std::string::npos;
        p.store->flush();
        // The recovered journal is this process's now; it goes with the document.
        p.w->close();
    }
    Program again(dir, false);
    std::mt19937 rng(seed);
    int matched = sumOf(again.doc()) == sumOf(recovered) && again.doc() == recovered ? 0 : -1;
    char first[16];
    std::snprintf(first, sizeof first, " %08x", sumOf(again.doc()));
    std::string sums = first;
    for (int i = 1; i <= steps; ++i) {
        step(again, rng, dir);
        if (again.doc() == recovered)
            matched = i; // the latest equal one: a step that changed nothing repeats it
        char buf[16];
        std::snprintf(buf, sizeof buf, " %08x", sumOf(again.doc()));
        sums += buf;
    }
    std::printf("offered %d boxes %d matched %d sums%s\n", offered ? 1 : 0, boxes, matched,
                sums.c_str());
    return 0;
}

struct Run {
    int lastDone = 0;
    std::vector<std::uint32_t> sums; // after each step reported, [0] the loaded document
    std::vector<long long> times;    // when each step ended, ms from ready
    long long killedAt = 0;
};

std::string readAvailable(int fd, int waitMs)
{
    std::string out;
    pollfd pfd{fd, POLLIN, 0};
    while (::poll(&pfd, 1, waitMs) > 0) {
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
        waitMs = 0;
    }
    return out;
}

pid_t spawn(const std::vector<std::string> &args, int &outFd)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char *> argv;
        static std::string self = "/proc/self/exe";
        argv.push_back(self.data());
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    outFd = fds[0];
    return pid;
}

int runHarness(int kills, unsigned seed)
{
    char tmpl[] = "/tmp/celdo-kill-harness-XXXXXX";
    const fs::path dir(::mkdtemp(tmpl));
    // The file is on the disk too (its content is the scripted platform's), so that its
    // journal is not taken for that of a file that is gone.
    std::ofstream(dir / "doc.csv", std::ios::binary) << documentBytes();
    std::mt19937 rng(seed);
    int recoveredExactly = 0, withinSecond = 0, offeredCount = 0;
    long long lostTotal = 0, lostMost = 0;
    std::printf("%4s %8s %6s %8s %8s %6s\n", "kill", "at ms", "steps", "matched", "lost", "ok");
    for (int k = 1; k <= kills; ++k) {
        fs::remove_all(dir / "state");
        const unsigned sessionSeed = rng();
        int out = -1;
        const pid_t child = spawn({"--session", dir.string(), std::to_string(sessionSeed)}, out);
        std::string log = readAvailable(out, 60000);
        while (log.find("ready") == std::string::npos)
            log += readAvailable(out, 1000);
        const long long killAfter = 200 + static_cast<long long>(rng() % 2800);
        const Clock::time_point ready = Clock::now();
        while (Clock::now() - ready < std::chrono::milliseconds(killAfter))
            log += readAvailable(out, 10);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        log += readAvailable(out, 0);
        ::close(out);

        Run run;
        run.killedAt = killAfter;
        {
            std::size_t pos = 0;
            while (pos < log.size()) {
                const std::size_t end = log.find('\n', pos);
                if (end == std::string::npos)
                    break; // a line cut by the kill
                const std::string line = log.substr(pos, end - pos);
                unsigned sum = 0;
                int i = 0;
                long long ms = 0;
                if (std::sscanf(line.c_str(), "ready %x", &sum) == 1) {
                    run.sums.push_back(sum);
                    run.times.push_back(0);
                } else if (std::sscanf(line.c_str(), "done %d %x %lld", &i, &sum, &ms) == 3) {
                    run.sums.push_back(sum);
                    run.times.push_back(ms);
                    run.lastDone = i;
                }
                pos = end + 1;
            }
        }
        // The step under way at the kill may have reached the journal: one more is replayed.
        const int steps = run.lastDone + 1;
        int rout = -1;
        const pid_t rec = spawn(
            {"--recover", dir.string(), std::to_string(sessionSeed), std::to_string(steps)}, rout);
        std::string result;
        for (;;) {
            const std::string got = readAvailable(rout, 120000);
            if (got.empty())
                break;
            result += got;
        }
        ::waitpid(rec, nullptr, 0);
        ::close(rout);
        int offered = 0, boxes = 0, matched = -1;
        std::sscanf(result.c_str(), "offered %d boxes %d matched %d", &offered, &boxes, &matched);
        // The session replayed must be the one that ran: its sums agree step by step.
        bool same = true;
        {
            const std::size_t at = result.find("sums");
            std::vector<std::uint32_t> sums;
            if (at != std::string::npos) {
                const char *p = result.c_str() + at + 4;
                unsigned v = 0;
                int n = 0;
                while (std::sscanf(p, " %x%n", &v, &n) == 1) {
                    sums.push_back(v);
                    p += n;
                }
            }
            for (std::size_t i = 0; i < run.sums.size() && i < sums.size(); ++i)
                same = same && run.sums[i] == sums[i];
            same = same && sums.size() >= run.sums.size();
        }
        // Steps lost: the changes reported done after the one recovered.
        int lost = 0;
        for (int i = std::max(matched, 0) + 1; i <= run.lastDone; ++i)
            if (run.sums[static_cast<std::size_t>(i)] != run.sums[static_cast<std::size_t>(i - 1)])
                ++lost;
        const bool exact = matched >= 0 && same;
        // No older than the last change made a second before the kill.
        bool recent = exact;
        if (exact && matched < run.lastDone)
            for (int i = matched + 1; i <= run.lastDone; ++i)
                if (run.times[static_cast<std::size_t>(i)] < killAfter - 1000
                    && run.sums[static_cast<std::size_t>(i)]
                           != run.sums[static_cast<std::size_t>(matched)])
                    recent = false;
        recoveredExactly += exact ? 1 : 0;
        withinSecond += recent ? 1 : 0;
        offeredCount += offered;
        lostTotal += lost;
        lostMost = std::max<long long>(lostMost, lost);
        std::printf("%4d %8lld %6d %8d %8d %6s\n", k, killAfter, run.lastDone, matched, lost,
                    exact ? (recent ? "yes" : "old") : (same ? "NO" : "DIVERGED"));
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    std::printf("\n| kills | journal offered | recovered exactly | within the last second | "
                "steps lost (total) | steps lost (most in one kill) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| %d | %d | %d | %d | %lld | %lld |\n", kills, offeredCount, recoveredExactly,
                withinSecond, lostTotal, lostMost);
    return recoveredExactly == kills && withinSecond == kills ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--session") {
        QApplication app(argc, argv);
        return runSession(args[1], static_cast<unsigned>(std::stoul(args[2])));
    }
    if (args.size() == 4 && args[0] == "--recover") {
        QApplication app(argc, argv);
        return runRecovery(args[1], static_cast<unsigned>(std::stoul(args[2])), std::stoi(args[3]));
    }
    const int kills = args.size() >= 1 ? std::stoi(args[0]) : 100;
    const unsigned seed = args.size() >= 2 ? static_cast<unsigned>(std::stoul(args[1])) : 29;
    return runHarness(kills, seed);
}
