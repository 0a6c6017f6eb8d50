// The document's file changed by another program between the load and a save, on the real
// file system: appended to, replaced by rename, deleted.
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_set.h"
#include "platform/posix_text_files.h"
#include "restructure/quote_window.h"
#include "support/fake_platform.h"
#include "support/message_texts.h"
#include "support/test_helpers.h"

namespace {

constexpr const char *kAskChanged =
    "    ファイルが他のプログラムによって変更されています。上書きしますか。           ";
constexpr const char *kAskDeleted =
    "    ファイルが他のプログラムによって削除されています。作成し直しますか。           ";
const std::string kOurs = "a,b\r\n1,2\r\n";

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
void spit(const std::string &path, const std::string &bytes, std::ios::openmode mode = {})
{
    std::ofstream(path, std::ios::binary | mode) << bytes;
}
bool present(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct ChangedOnDiskTest : ::testing::Test {
    QTemporaryDir dir;
    std::string path = QFile::encodeName(dir.path()).toStdString() + "/doc.csv";
    FakePlatform fp;
    PosixTextFiles files;
    Platform pf{fp.messages, fp.dialogs, fp.modal,    fp.events, files,
                fp.settings, fp.help,    fp.switcher, fp.screen};
    std::unique_ptr<MainWindow> w;

    void openDocument()
    {
        spit(path, kOurs);
        w = std::make_unique<MainWindow>(pf, path);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_EQ(w->state().documentLines.size(), 2u);
    }
    void save()
    {
        fp.dialogs.saveAnswers.push_back(path);
        child<QAction>(*w, "MenuOverWriteSave")->trigger();
    }
};

TEST_F(ChangedOnDiskTest, AnotherProgramsChangeIsOverwrittenOnlyWhenTheUserSaysSo)
{
    enum class Change { Append, ReplaceByRename, Delete };
    const std::string theirs = kOurs + "3,4\r\n";
    for (Change change : {Change::Append, Change::ReplaceByRename, Change::Delete}) {
        for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            SCOPED_TRACE(std::to_string(int(change)) + (answer == MsgAnswer::Yes ? " yes" : " no"));
            fp.messages.clear();
            openDocument();
            switch (change) {
            case Change::Append:
                spit(path, "3,4\r\n", std::ios::app);
                break;
            case Change::ReplaceByRename:
                spit(path + ".new", theirs);
                ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
                break;
            case Change::Delete:
                ASSERT_EQ(::unlink(path.c_str()), 0);
                break;
            }

            fp.messages.expect({answer});
            save();
            ASSERT_EQ(fp.messages.shown.size(), 1u);
            const bool deleted = change == Change::Delete;
            EXPECT_EQ(fp.messages.shown[0].text, deleted ? kAskDeleted : kAskChanged);
            // Overwriting loses the other program's lines: Enter answers いいえ.
            EXPECT_EQ(fp.messages.shown[0].buttons,
                      deleted ? MsgButtons::YesNo : MsgButtons::YesNoDefaultNo);
            if (answer == MsgAnswer::Yes) {
                EXPECT_EQ(slurp(path), kOurs);
            } else if (deleted) {
                EXPECT_FALSE(present(path));
            } else {
                EXPECT_EQ(slurp(path), theirs);
            }
            EXPECT_EQ(w->state().documentLines, (std::vector<std::string>{"a,b", "1,2"}));

            // After the save the file is ours again; after いいえ it still is not.
            fp.messages.clear();
            if (answer == MsgAnswer::No)
                fp.messages.expect({MsgAnswer::No});
            save();
            EXPECT_EQ(fp.messages.shown.size(), answer == MsgAnswer::Yes ? 0u : 1u);
            w.reset();
            ::unlink(path.c_str());
        }
    }
}

TEST_F(ChangedOnDiskTest, OurOwnSavesAskNothingWhateverWayTheyWrite)
{
    openDocument();
    // By rename, which gives the file a new inode each time.
    save();
    save();
    // In place, as a file with a second name is written.
    const std::string second = path + ".link";
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    // A new link changes the file's change time only: no question.
    save();
    save();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(slurp(second), kOurs);

    // A save under another name that is the document's own file under its second name is
    // an overwrite: it asks about the other program's line, and afterwards the file is ours.
    spit(path, "x\r\n", std::ios::app);
    fp.dialogs.saveAnswers.push_back(second);
    fp.messages.expect({MsgAnswer::Yes});
    child<QAction>(*w, "MenuAnotherSave")->trigger();
    EXPECT_EQ(slurp(path), kOurs);
    save();
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kAskChanged});
}

TEST_F(ChangedOnDiskTest, AnotherModeAloneIsNoChangeAnotherModificationTimeIs)
{
    openDocument();
    // chmod and chown change only the change time.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(::chown(path.c_str(), ::getuid(), ::getgid()), 0);
    save();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(slurp(path), kOurs);

    // The same bytes with another modification time may be another program's write.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    fp.messages.expect({MsgAnswer::No});
    save();
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kAskChanged});
}

TEST_F(ChangedOnDiskTest, DecliningToOverwriteKeepsTheProgramOpenWithItsChanges)
{
    openDocument();
    QuoteWindow quotes(w->state(), pf);
    WindowSet ws;
    ws.quotes = &quotes;
    w->setWindows(ws);
    fp.modal.then([](QDialog &d) {
        QTest::mouseClick(child<QPushButton>(d, "BtnQuatationAddSave"), Qt::LeftButton);
    });
    child<QAction>(*w, "MenuConvert")->trigger();
    ASSERT_TRUE(w->isModified());
    spit(path, "3,4\r\n", std::ios::app);
    // はい to saving, いいえ to overwriting the other program's line: nothing is lost.
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::No});
    EXPECT_FALSE(w->close());
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{texts::kSaveChangesQuestion, kAskChanged}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(slurp(path), kOurs + "3,4\r\n");
    EXPECT_EQ(w->state().documentLines[1], "\"1\",\"2\"");
    w.reset();
}

} // namespace
