// The crash journal as the main window keeps it: every change journaled, the journal offered
// back at the next open by a later process, and removed when nothing is left to recover.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "core/journal.h"
#include "platform/file_writing/temporary_names.h"
#include "platform/journal_store.h"
#include "support/fake_platform.h"
#include "support/file_bytes.h"
#include "support/test_helpers.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const Lines kDoc{"A,B,C", "1,2,3", "\x82\xa0,\x81\x5c,x", "4,5,6"};
// A process number no process has: the journals it names are those of an ended process.
constexpr const char *kEndedPid = "999999999";
// The buttons of a journal that cannot be restored.
const std::string kSaveLabel = "記録された内容を別名で保存(&S)...";
const std::string kDeleteLabel = "記録を削除(&D)";
const std::string kKeepLabel = "そのまま(&K)";
const std::string kAskDelete = "    記録を削除すると、記録された変更は元に戻せなくなります。\n\r"
                               "    削除しますか。           ";

std::string readAll(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct JournalTest : ::testing::Test {
    FakePlatform fp;
    Platform pf = fp.platform();
    fs::path folder;
    // The document's file: its content is the scripted platform's, but it is there on the
    // disk too, so that its journals are not taken for those of a file that is gone.
    std::string kPath;
    std::unique_ptr<JournalStore> store;
    std::unique_ptr<MainWindow> w;
    std::unique_ptr<ProgramWindows> windows;

    JournalTest()
    {
        char tmpl[] = "/tmp/celdo-journal-test-XXXXXX";
        const fs::path top(::mkdtemp(tmpl));
        folder = top / "state" / "celdo";
        kPath = (top / "a.csv").string();
        std::ofstream(kPath) << "";
        fp.files.files[kPath] = fileOf(kDoc);
    }
    ~JournalTest() override
    {
        windows.reset();
        w.reset();
        store.reset();
        fs::remove_all(folder.parent_path().parent_path());
    }
    // A program started anew: its own journal store on the same folder.
    void start()
    {
        windows.reset();
        w.reset();
        store.reset();
        store = std::make_unique<JournalStore>(folder.string());
        w = std::make_unique<MainWindow>(pf, std::string(), nullptr, store.get());
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    void open() { open(kPath); }
    void open(const std::string &path)
    {
        fp.dialogs.openAnswers.push_back(path);
        action("MenuFileOpen")->trigger();
    }
    QAction *action(const char *name) const { return child<QAction>(*w, name); }
    // The line order window moves line `row` up one place and saves.
    void moveUp(int row)
    {
        w->selectLine(row);
        fp.modal.then([](QDialog &d) {
            QTest::mouseClick(child<QPushButton>(d, "BtnUp"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
        });
        action("MenuItemSet")->trigger();
    }
    void quotes()
    {
        fp.modal.then([](QDialog &d) {
            QTest::mouseClick(child<QPushButton>(d, "BtnQuatationAddSave"), Qt::LeftButton);
        });
        action("MenuConvert")->trigger();
    }
    Lines doc() const { return w->state().documentLines.toStrings(); }
    std::vector<fs::path> journals() const
    {
        std::vector<fs::path> out;
        if (fs::exists(folder))
            for (const auto &e : fs::directory_iterator(folder))
                out.push_back(e.path());
        return out;
    }
    // This process's journal handed over as an ended process's: what a kill leaves.
    fs::path leaveJournal(const std::string &endedPid = kEndedPid)
    {
        store->flush();
        const fs::path own = store->currentFile();
        EXPECT_FALSE(own.empty());
        std::string name = own.filename().string();
        const std::string pid = std::to_string(::getpid());
        name.replace(name.rfind("-" + pid), pid.size() + 1, "-" + endedPid);
        const fs::path left = folder / name;
        fs::rename(own, left);
        return left;
    }
    // A journal written as an ended process of this machine would have left it.
    fs::path writeJournal(const std::string &bytes, const std::string &hash = "0123456789abcdef")
    {
        fs::create_directories(folder);
        const fs::path p =
            folder / (hash + "." + file_writing::machineName() + "-" + kEndedPid + ".journal");
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    journal::Header headerFor(const std::string &path)
    {
        journal::Header h;
        h.path = path;
        if (const std::optional<FileStamp> s = fp.files.stamp(path)) {
            h.device = s->device;
            h.inode = s->inode;
            h.size = s->size;
            h.modifiedSeconds = s->modifiedSeconds;
        }
        return h;
    }
    // The header the program writes for lines read from path: its stamp and their content.
    journal::Header headerWithContent(const std::string &path, const Lines &lines)
    {
        journal::Header h = headerFor(path);
        h.content = journal::contentOf(TextLines(lines), LineEnd::CrLf);
        return h;
    }
    static std::string askRestore(const std::string &path)
    {
        return "    " + path + "\n\r"
               + "    前回保存されなかった変更があります。復元しますか。           ";
    }
};

TEST_F(JournalTest, ChangesComeBackAtTheNextOpenWithTheirUndoHistory)
{
    start();
    open();
    moveUp(3);
    quotes();
    action("MenuUndo")->trigger();
    moveUp(2);
    const Lines edited = doc();
    const fs::path left = leaveJournal();
    struct stat st {};
    ASSERT_EQ(::stat(left.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);

    start();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    open();
    ASSERT_EQ(fp.messages.texts(), (std::vector<std::string>{askRestore(kPath)}));
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(doc(), edited);
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(w->selectedLine(), 1);
    // The journal left is taken over: this process's own holds its changes now.
    store->flush();
    EXPECT_FALSE(fs::exists(left));
    ASSERT_EQ(journals().size(), 1U);
    EXPECT_EQ(journals()[0], fs::path(store->currentFile()));
    // Undo leads back to the file as it is on disk, through each change made.
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), (Lines{"A,B,C", "1,2,3", "4,5,6", kDoc[2]}));
    action("MenuRedo")->trigger(); // the quotes were undone: the redo is the line moved
    EXPECT_EQ(doc(), edited);
    action("MenuUndo")->trigger();
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), kDoc);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());

    // A second crash after the recovery gives the same again.
    action("MenuRedo")->trigger();
    action("MenuRedo")->trigger();
    leaveJournal();
    start();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    open();
    EXPECT_EQ(doc(), edited);
}

TEST_F(JournalTest, NoRemovesTheJournal)
{
    start();
    open();
    moveUp(3);
    const fs::path left = leaveJournal();
    start();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::No});
    open();
    EXPECT_EQ(doc(), kDoc);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(fs::exists(left));
}

TEST_F(JournalTest, WhatRemovesTheJournalAndWhatKeepsIt)
{
    fp.files.files["/d/b.csv"] = fileOf({"x,y", "1,2"});
    fp.dialogs.saveAnswers.push_back(std::string("/d/copy.csv"));
    start();
    open();
    moveUp(3);
    store->flush();
    const std::string first = store->currentFile();
    ASSERT_TRUE(fs::exists(first));

    // A save under another name: the document is still its file's, unsaved.
    action("MenuAnotherSave")->trigger();
    store->flush();
    EXPECT_TRUE(fs::exists(first));

    // A save over its own file: nothing left to recover, until the next change.
    fp.dialogs.saveAnswers.push_back(kPath);
    action("MenuOverWriteSave")->trigger();
    store->flush();
    EXPECT_TRUE(journals().empty());
    moveUp(2);
    store->flush();
    EXPECT_EQ(journals().size(), 1U);

    // Another file opened, the changes given up.
    fp.messages.expect({MsgAnswer::No});
    open("/d/b.csv");
    store->flush();
    EXPECT_TRUE(journals().empty());

    // A close whose question was answered いいえ.
    moveUp(1);
    store->flush();
    EXPECT_EQ(journals().size(), 1U);
    fp.messages.expect({MsgAnswer::No});
    w->close();
    store->flush();
    EXPECT_TRUE(journals().empty());
}

TEST_F(JournalTest, ARunningProcessesJournalIsNeitherOfferedNorTouched)
{
    start();
    open();
    moveUp(3);
    store->flush();
    const std::string own = store->currentFile();
    const std::string bytes = readAll(own);
    // A second window of this process (as a second instance would) on the same file.
    FakePlatform fp2;
    fp2.files.files[kPath] = fileOf(kDoc);
    Platform pf2 = fp2.platform();
    JournalStore store2(folder.string());
    MainWindow second(pf2, kPath, nullptr, &store2);
    EXPECT_TRUE(fp2.messages.shown.empty());
    EXPECT_EQ(second.state().documentLines, kDoc);
    EXPECT_EQ(readAll(own), bytes);
}

TEST_F(JournalTest, AFileChangedSinceReplaysOnlyOntoTheJournalsSnapshot)
{
    const TextLines recorded(Lines{"A,B,C", "7,7,7"});
    std::string withSnapshot;
    journal::appendHeader(withSnapshot, headerFor(kPath));
    journal::appendSnapshot(withSnapshot, recorded, {1, false});
    TextLines put(Lines{"8,8,8"});
    journal::appendChange(withSnapshot, journal::Kind::Recorded, 2, 0, put, {1, false}, {2, false});
    std::string withoutSnapshot;
    journal::appendHeader(withoutSnapshot, headerFor(kPath));
    journal::appendChange(withoutSnapshot, journal::Kind::Recorded, 1, 1, put, {1, false},
                          {1, false});
    // Another program wrote the file after the journals were made.
    fp.files.files[kPath] = fileOf({"A,B,C", "o,t,h"});
    const std::string changed = "    " + kPath + "\n\r"
                                + "    前回保存されなかった変更がありますが、ファイルはその後に"
                                  "変更されています。\n\r"
                                + "    記録された時点の内容で復元しますか。           ";

    const fs::path kept = writeJournal(withoutSnapshot);
    start();
    fp.messages.expectChoices({1});
    open();
    ASSERT_EQ(fp.messages.texts(),
              (std::vector<std::string>{
                  "    " + kPath + "\n\r"
                  + "    前回保存されなかった変更がありますが、ファイルはその後に変更されているため"
                    "復元できません。\n\r"
                  + "    変更の記録は " + kept.string() + " に残してあります。           "}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    // Nothing lets its document be rebuilt: it can only be deleted or kept.
    EXPECT_EQ(fp.messages.shown[0].labels, (std::vector<std::string>{kDeleteLabel, kKeepLabel}));
    EXPECT_EQ(fp.messages.shown[0].enter, 1);
    EXPECT_EQ(fp.messages.shown[0].escape, 1);
    EXPECT_EQ(doc(), (Lines{"A,B,C", "o,t,h"}));
    EXPECT_TRUE(fs::exists(kept));
    fs::remove(kept);

    writeJournal(withSnapshot);
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    open();
    ASSERT_EQ(fp.messages.texts(), (std::vector<std::string>{changed}));
    EXPECT_EQ(doc(), (Lines{"A,B,C", "7,7,7", "8,8,8"}));
    EXPECT_TRUE(w->isModified());
    // Undo leads to the snapshot, and from there to the file as it is now.
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), recorded.toStrings());
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), (Lines{"A,B,C", "o,t,h"}));
}

TEST_F(JournalTest, ACutJournalReplaysToItsLastWholeRecordAndSaysSo)
{
    std::string bytes;
    journal::appendHeader(bytes, headerFor(kPath));
    const TextLines one(Lines{"9,9,9"});
    journal::appendChange(bytes, journal::Kind::Recorded, 1, 1, one, {1, false}, {1, false});
    journal::appendChange(bytes, journal::Kind::Recorded, 2, 1, one, {2, false}, {2, false});
    bytes.resize(bytes.size() - 3);
    const fs::path left = writeJournal(bytes);
    start();
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Ok});
    open();
    ASSERT_EQ(
        fp.messages.texts(),
        (std::vector<std::string>{
            askRestore(kPath), "    変更の記録が途中で切れているか壊れていたため、読めた所までの 1 "
                               "件の変更を復元しました。           "}));
    EXPECT_EQ(doc(), (Lines{"A,B,C", "9,9,9", kDoc[2], "4,5,6"}));
    store->flush();
    EXPECT_FALSE(fs::exists(left));
    // What was taken over is whole.
    const journal::Parsed taken = journal::parse(readAll(store->currentFile()));
    EXPECT_FALSE(taken.cut);
    EXPECT_EQ(taken.records.size(), 1U);
}

TEST_F(JournalTest, JournalsOfFilesThatAreGoneAreListedAtStartUp)
{
    std::string gone;
    journal::appendHeader(gone, headerFor("/gone/\xe8\xa1\xa8.csv"));
    const fs::path a = writeJournal(gone, "1111111111111111");
    // The file of this one is there (a real path), so it is not listed.
    journal::Header real = headerFor("/");
    std::string existing;
    journal::appendHeader(existing, real);
    const fs::path b = writeJournal(existing, "2222222222222222");
    const std::string text =
        "    次のファイルが見つからないため、前回保存されなかった変更を復元できません。\n\r"
        "      /gone/\xe8\xa1\xa8.csv\n\r"
        "    変更の記録は "
        + folder.string() + " にあります。           ";
    // Enter keeps them, as Esc does.
    fp.messages.expectChoices({1});
    start();
    ASSERT_EQ(fp.messages.texts(), (std::vector<std::string>{text}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].labels, (std::vector<std::string>{kDeleteLabel, kKeepLabel}));
    EXPECT_EQ(fp.messages.shown[0].enter, 1);
    EXPECT_EQ(fp.messages.shown[0].escape, 1);
    EXPECT_TRUE(fs::exists(a));
    // 記録を削除 asks once, Enter answering いいえ; いいえ comes back to the list.
    fp.messages.clear();
    fp.messages.expectChoices({0, 1});
    fp.messages.expect({MsgAnswer::No});
    start();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{text, kAskDelete, text}));
    EXPECT_EQ(fp.messages.shown[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(fs::exists(a));
    fp.messages.clear();
    fp.messages.expectChoices({0});
    fp.messages.expect({MsgAnswer::Yes});
    start();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{text, kAskDelete}));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
}

// A file renamed since counts as gone. A journal that holds a snapshot is saved under a name
// the user chooses (its old name proposed); one that knows its content is found again when
// its file is opened under its new name.
TEST_F(JournalTest, AJournalOfAFileThatIsGoneIsSavedUnderANewNameOrFoundUnderIt)
{
    const std::string renamed = (folder.parent_path().parent_path() / "renamed.csv").string();
    const std::string oldName = "/gone/old.csv";
    fp.files.files[renamed] = fileOf(kDoc);
    const TextLines recorded(Lines{"A,B", "r,s"});
    std::string withSnapshot;
    journal::appendHeader(withSnapshot, headerWithContent(oldName, {"A,B"}));
    journal::appendSnapshot(withSnapshot, recorded, {1, false});
    journal::appendChange(withSnapshot, journal::Kind::Recorded, 2, 0, TextLines(Lines{"t,u"}),
                          {1, false}, {2, false});
    const fs::path snap = writeJournal(withSnapshot, "1111111111111111");
    // The renamed file's journal: same file, same content, the old name.
    journal::Header h = headerWithContent(renamed, kDoc);
    h.path = "/gone/renamed-before.csv";
    std::string moved;
    journal::appendHeader(moved, h);
    journal::appendChange(moved, journal::Kind::Recorded, 1, 1, TextLines(Lines{"9,9,9"}),
                          {1, false}, {1, false});
    const fs::path mv = writeJournal(moved, "2222222222222222");

    const std::string list =
        "    次のファイルが見つからないため、前回保存されなかった変更を復元できません。\n\r"
        "      /gone/old.csv\n\r"
        "      /gone/renamed-before.csv\n\r"
        "    ファイルの名前を変えたり移動したりしただけなら、\n\r"
        "    新しい名前で開くと復元できます。\n\r"
        "    変更の記録は "
        + folder.string() + " にあります。           ";
    const std::string rest =
        "    次のファイルが見つからないため、前回保存されなかった変更を復元できません。\n\r"
        "      /gone/renamed-before.csv\n\r"
        "    ファイルの名前を変えたり移動したりしただけなら、\n\r"
        "    新しい名前で開くと復元できます。\n\r"
        "    変更の記録は "
        + folder.string() + " にあります。           ";
    // Saved first to a name that is taken: asked, いいえ; then cancelled; then saved.
    fp.files.files["/d/taken.csv"] = "x\r\n";
    fp.dialogs.saveAnswers = {std::string("/d/taken.csv"), std::nullopt,
                              std::string("/d/rebuilt.csv")};
    fp.messages.expectChoices({0, 0, 0, 1});
    fp.messages.expect({MsgAnswer::No});
    start();
    ASSERT_EQ(fp.messages.texts(),
              (std::vector<std::string>{list,
                                        "    /d/taken.csv は既に存在します。\n\r"
                                        "    置き換えますか。           ",
                                        list, list, rest}));
    EXPECT_EQ(fp.messages.shown[0].labels,
              (std::vector<std::string>{kSaveLabel, kDeleteLabel, kKeepLabel}));
    EXPECT_EQ(fp.messages.shown[0].enter, 2);
    EXPECT_EQ(fp.messages.shown[0].escape, 2);
    // The one left cannot be rebuilt: only deleted or kept.
    EXPECT_EQ(fp.messages.shown[4].labels, (std::vector<std::string>{kDeleteLabel, kKeepLabel}));
    // Its folder is gone too: its name alone.
    EXPECT_EQ(fp.dialogs.lastSaveInitial, "old.csv");
    EXPECT_EQ(fp.files.files["/d/taken.csv"], "x\r\n");
    EXPECT_EQ(fp.files.files["/d/rebuilt.csv"], fileOf({"A,B", "r,s", "t,u"}));
    EXPECT_FALSE(fs::exists(snap));
    EXPECT_TRUE(fs::exists(mv));

    // Opened under its new name, the renamed file gets its changes back.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    open(renamed);
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{askRestore(renamed)}));
    EXPECT_EQ(doc(), (Lines{"A,B,C", "9,9,9", kDoc[2], kDoc[3]}));
    store->flush();
    EXPECT_FALSE(fs::exists(mv));
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenIsToldOnceAndTriedAgainAtTheNextLoad)
{
    // The journals' folder is taken by a file: no journal can be made in it.
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "x";
    const std::string told = "   復元用の記録 " + folder.string() + " に書き込めません。\n\r"
                             + "   パスの途中がフォルダではありません\n\r"
                             + "   このまま編集を続けると、異常終了したときに変更は復元されません。"
                               "           ";
    const auto journaled = [this] {
        store->flush();
        QCoreApplication::processEvents();
    };
    start();
    open();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    moveUp(3);
    journaled();
    ASSERT_EQ(fp.messages.texts(), (std::vector<std::string>{told}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    // Once for the document: its later changes are not journaled and say nothing more.
    moveUp(2);
    quotes();
    journaled();
    EXPECT_EQ(fp.messages.shown.size(), 1U);
    EXPECT_TRUE(store->currentFile().empty());

    // The next load tries again: a document of its own is told of its own failure.
    fp.messages.expect({MsgAnswer::No});
    open();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Abort});
    moveUp(3);
    journaled();
    EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{told}));

    // With the folder free, the next load's changes are journaled.
    fs::remove(folder);
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::No});
    open();
    fp.messages.clear();
    moveUp(3);
    journaled();
    EXPECT_TRUE(fp.messages.shown.empty());
    ASSERT_EQ(journals().size(), 1U);
    EXPECT_EQ(journals()[0], fs::path(store->currentFile()));
    const std::string bytes = readAll(journals()[0]);
    const journal::Parsed p = journal::parse(bytes);
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(p.header.path, kPath);
    EXPECT_EQ(p.records.size(), 1U);
}

// What a journal started from is the content of its file: a touch, a change of mode, a new
// link or the same bytes written again (a stamp of their own) leave it restorable. Journals of
// an earlier version, which know only the stamp, keep the stamp's rule. A journal under another
// name of the same file (its other link) is found when it started from the same content.
TEST_F(JournalTest, AJournalIsKnownByTheContentItStartedFrom)
{
    const std::string link = (folder.parent_path().parent_path() / "link.csv").string();
    std::ofstream(link) << "";
    const std::string cannot =
        "    " + kPath + "\n\r"
        + "    前回保存されなかった変更がありますが、ファイルはその後に変更されているため"
          "復元できません。";
    struct Case {
        const char *what;
        std::string path;  // the path the journal names
        bool withContent;  // written by this version
        Lines startedFrom; // the lines it started from
        bool stampChanged; // a touch since
        bool otherFile;    // another inode
        int offer;         // 0 none, 1 restore, 2 cannot restore
    };
    const std::vector<Case> cases = {
        {"touched", kPath, true, kDoc, true, false, 1},
        {"same stamp", kPath, true, kDoc, false, false, 1},
        {"written since", kPath, true, {"A,B,C", "o,t,h"}, false, false, 2},
        {"earlier version, same stamp", kPath, false, kDoc, false, false, 1},
        {"earlier version, touched", kPath, false, kDoc, true, false, 2},
        {"other link", link, true, kDoc, true, false, 1},
        {"other link, written since", link, true, {"A,B,C"}, false, false, 0},
        {"a copy: same content, another file", link, true, kDoc, false, true, 0},
        {"earlier version, other link", link, false, kDoc, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        journal::Header h = c.withContent ? headerWithContent(kPath, c.startedFrom)
                                          : headerFor(kPath);
        h.path = c.path;
        if (c.stampChanged)
            h.modifiedSeconds += 1;
        if (c.otherFile)
            h.inode += 1;
        std::string bytes;
        journal::appendHeader(bytes, h);
        journal::appendChange(bytes, journal::Kind::Recorded, 1, 1, TextLines(Lines{"9,9,9"}),
                              {1, false}, {1, false});
        const fs::path left = writeJournal(bytes);
        start();
        fp.messages.clear();
        if (c.offer == 1)
            fp.messages.expect({MsgAnswer::Yes});
        if (c.offer == 2)
            fp.messages.expectChoices({1});
        open();
        if (c.offer == 0) {
            EXPECT_TRUE(fp.messages.shown.empty());
            EXPECT_EQ(doc(), kDoc);
        } else if (c.offer == 1) {
            EXPECT_EQ(fp.messages.texts(), (std::vector<std::string>{askRestore(kPath)}));
            EXPECT_EQ(doc(), (Lines{"A,B,C", "9,9,9", kDoc[2], kDoc[3]}));
        } else {
            ASSERT_EQ(fp.messages.shown.size(), 1U);
            EXPECT_EQ(fp.messages.shown[0].text.substr(0, cannot.size()), cannot);
            EXPECT_EQ(doc(), kDoc);
        }
        store->flush(); // the journal taken over is removed
        fs::remove(left);
    }
}

// Two programs on one file, both killed: each journal is offered, oldest first. The second
// started from the file, not from what the first gave: it is saved under another name.
TEST_F(JournalTest, TwoProgramsJournalsAreOfferedOldestFirstAndTheOtherSavedUnderANewName)
{
    start();
    open();
    moveUp(3);
    const Lines first = doc();
    const fs::path a = leaveJournal("999999998");
    const fs::path aside = folder.parent_path() / "aside";
    fs::rename(a, aside); // so that the second program is not offered it
    start();
    open();
    moveUp(2);
    const Lines second = doc();
    const fs::path b = leaveJournal("999999999");
    fs::rename(aside, a);
    // The second program's journal is the older one.
    fs::last_write_time(b, fs::last_write_time(a) - std::chrono::hours(1));

    const std::string other = "    " + kPath + "\n\r"
                              + "    このファイルには、前回保存されなかった別の変更もあります。\n\r"
                              + "    復元した変更とは別に行われたため、続けて復元できません。\n\r"
                              + "    変更の記録は " + a.string() + " に残してあります。           ";
    fp.files.files["/d/taken.csv"] = "x\r\n";
    fp.dialogs.saveAnswers = {std::string("/d/taken.csv"), std::string("/d/first.csv")};
    start();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::No});
    fp.messages.expectChoices({0, 0});
    open();
    ASSERT_EQ(fp.messages.texts(), (std::vector<std::string>{askRestore(kPath), other,
                                                             "    /d/taken.csv は既に存在します。"
                                                             "\n\r    置き換えますか。           ",
                                                             other}));
    EXPECT_EQ(fp.messages.shown[1].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[1].labels,
              (std::vector<std::string>{kSaveLabel, kDeleteLabel, kKeepLabel}));
    EXPECT_EQ(fp.messages.shown[1].enter, 2);
    EXPECT_EQ(doc(), second);
    // The other one rebuilt on the file it started from, the taken name left alone.
    EXPECT_EQ(fp.files.files["/d/taken.csv"], "x\r\n");
    EXPECT_EQ(fp.files.files["/d/first.csv"], fileOf(first));
    EXPECT_EQ(fp.dialogs.lastSaveTitle, "ﾌｧｲﾙの別名保存");
    store->flush();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));
}

// A journal that started from what the one before gave is replayed on it: undo leads back
// through both to the file, and this process's journal holds both.
TEST_F(JournalTest, AJournalThatStartedFromTheOneBeforeIsReplayedOnWhatItGave)
{
    start();
    open();
    moveUp(3);
    const Lines first = doc();
    const fs::path a = leaveJournal();
    fs::last_write_time(a, fs::last_write_time(a) - std::chrono::hours(1));
    std::string bytes;
    journal::appendHeader(bytes, headerWithContent(kPath, first));
    journal::appendChange(bytes, journal::Kind::Recorded, 0, 1, TextLines(Lines{"X,Y,Z"}),
                          {0, false}, {0, false});
    writeJournal(bytes);
    Lines both = first;
    both[0] = "X,Y,Z";

    start();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
    open();
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{askRestore(kPath), askRestore(kPath)}));
    EXPECT_EQ(doc(), both);
    EXPECT_EQ(w->selectedLine(), 0);
    store->flush();
    ASSERT_EQ(journals().size(), 1U);
    const std::string own = readAll(store->currentFile());
    const journal::Parsed p = journal::parse(own);
    const TextLines file(kDoc);
    TextLines replayed;
    EditHistory history;
    journal::replay(p, &file, replayed, history);
    EXPECT_EQ(replayed.toStrings(), both);
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), first);
    action("MenuUndo")->trigger();
    EXPECT_EQ(doc(), kDoc);
    EXPECT_FALSE(w->isModified());
}

// The warning of a journal that cannot be restored no longer comes back at every opening:
// 記録を削除 asks once and removes it.
TEST_F(JournalTest, AJournalThatCannotBeRestoredIsDeletedAfterOneQuestion)
{
    std::string bytes;
    journal::appendHeader(bytes, headerWithContent(kPath, {"A,B,C", "o,t,h"}));
    journal::appendChange(bytes, journal::Kind::Recorded, 1, 1, TextLines(Lines{"9,9,9"}),
                          {1, false}, {1, false});
    const fs::path left = writeJournal(bytes);
    start();
    fp.messages.expectChoices({0, 0});
    fp.messages.expect({MsgAnswer::No, MsgAnswer::Yes});
    open();
    ASSERT_EQ(fp.messages.shown.size(), 4U);
    EXPECT_EQ(fp.messages.shown[1].text, kAskDelete);
    EXPECT_EQ(fp.messages.shown[2].text, fp.messages.shown[0].text);
    EXPECT_EQ(fp.messages.shown[3].text, kAskDelete);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(doc(), kDoc);
    fp.messages.clear();
    open();
    EXPECT_TRUE(fp.messages.shown.empty());
}

// A journal with whole checksums whose line the load would refuse is not replayed: the line
// is named, and the journal can only be deleted or kept.
TEST_F(JournalTest, AJournalWithALineTheLoadWouldRefuseIsNotReplayed)
{
    std::string bytes;
    journal::appendHeader(bytes, headerWithContent(kPath, kDoc));
    journal::appendChange(bytes, journal::Kind::Recorded, 1, 1, TextLines(Lines{"9,9,9"}),
                          {1, false}, {1, false});
    journal::appendChange(bytes, journal::Kind::Recorded, 2, 1,
                          TextLines(Lines{"a,b", std::string(300, 'x')}), {2, false}, {3, false});
    const fs::path left = writeJournal(bytes);
    start();
    fp.messages.expectChoices({1});
    open();
    ASSERT_EQ(fp.messages.texts(),
              (std::vector<std::string>{
                  "    " + kPath + "\n\r" + "    この変更の記録は復元できません。\n\r"
                  + "    復元すると 3 行目がファイルの規則に合わなくなります。\n\r"
                  + "    （ただし先頭行は 0 行です。）\n\r"
                  + "    １行の文字数が２５５文字を超えます。\n\r" + "    変更の記録は "
                  + left.string() + " に残してあります。           "}));
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].labels, (std::vector<std::string>{kDeleteLabel, kKeepLabel}));
    EXPECT_EQ(doc(), kDoc);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    EXPECT_TRUE(fs::exists(left));
}

} // namespace
