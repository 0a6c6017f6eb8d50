// The main window over the real text files where a file is not what a CSV file is (a named
// pipe, a device), and over a settings file that cannot be read or holds a place off screen.
#include <csignal>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/startup.h"
#include "core/ini_file.h"
#include "platform/posix_text_files.h"
#include "platform/system_reason.h"
#include "support/fake_platform.h"
#include "support/test_helpers.h"
#include "ui/placement.h"

namespace {

std::string readWarning(const std::string &path, const std::string &reason)
{
    return "   " + path + " を読み込めません。\n\r   " + reason + "           ";
}

TEST(FileSafety, OnlyRegularFilesAreLoadedOnEveryWayIn)
{
    // A pipe whose writer holds it open would block a read for ever, the zero device never
    // ends: each is refused before a byte is read, and the test does not hang.
    QTemporaryDir dir;
    const std::string pipe = QFile::encodeName(dir.path()).toStdString() + "/pipe.csv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);

    FakePlatform fp;
    PosixTextFiles files;
    Platform pf{fp.messages, fp.dialogs, fp.modal,    fp.events, files,
                fp.settings, fp.help,    fp.switcher, fp.screen};
    for (const std::string &path : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Start-up: the parameter check lets it through (it exists), the load refuses it.
        fp.messages.clear();
        ASSERT_EQ(checkCommandLine({path}, fp.messages, files), path);
        fp.messages.expect({MsgAnswer::Abort});
        auto w = std::make_unique<MainWindow>(pf, path);
        ASSERT_EQ(fp.messages.texts(),
                  std::vector<std::string>{readWarning(path, kNotRegularFileReason)});
        EXPECT_TRUE(w->state().documentLines.empty());
        w->show();

        // The open dialog.
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::Abort});
        fp.dialogs.openAnswers.push_back(path);
        QTest::mouseClick(child<QPushButton>(*w, "BtnFileOpen"), Qt::LeftButton);
        EXPECT_EQ(fp.messages.texts(),
                  std::vector<std::string>{readWarning(path, kNotRegularFileReason)});

        // A drop.
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::Abort});
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QFile::decodeName(path.c_str()))});
        QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &enter);
        QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &drop);
        EXPECT_EQ(fp.messages.texts(),
                  std::vector<std::string>{readWarning(path, kNotRegularFileReason)});
        EXPECT_TRUE(w->state().documentLines.empty());
        fp.messages.clear();
        w.reset();
    }
    ::close(writer);
}

TEST(FileSafety, ASaveInPlaceKilledHalfWayIsPutBackWhenTheFileIsOpenedAgain)
{
    // A file with two names is saved in place; the file size limit kills the saving process
    // (SIGXFSZ at its default) half way through, as a kill or a crash would.
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string path = folder + "/a.csv", other = folder + "/b.csv";
    std::string old = "h1,h2\r\n";
    while (old.size() < 3000)
        old += "aaaaaaaa,bbbbbbbb\r\n";
    {
        std::ofstream(path, std::ios::binary) << old;
    }
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    PosixTextFiles files;
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        files.writeLines("/dev/null/none", {}, error); // the writer sets its signals up once
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit noCore{0, 0}, size{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &size);
        files.writeLines(path, TextLines(std::vector<std::string>(500, "new,new")), error);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    const auto read = [](const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_NE(read(path), old);

    FakePlatform fp;
    Platform pf{fp.messages, fp.dialogs, fp.modal,    fp.events, files,
                fp.settings, fp.help,    fp.switcher, fp.screen};
    fp.messages.expect({MsgAnswer::Yes});
    auto w = std::make_unique<MainWindow>(pf, path);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    const std::string &text = fp.messages.shown[0].text;
    EXPECT_EQ(text.rfind("   " + path
                             + " の前回の保存は途中で終わっています。\n\r   今のファイルは最後"
                               "まで書き込まれておらず、途中で切れています。\n\r   保存前の内容が "
                             + folder + "/.a.csv.celdo-old-",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("-" + std::to_string(child) + "-"), std::string::npos) << text;
    EXPECT_EQ(read(path), old);
    EXPECT_EQ(read(other), old);
    ASSERT_EQ(w->state().documentLines.size(), 159u);
    EXPECT_EQ(std::string(w->state().documentLines[158]), "aaaaaaaa,bbbbbbbb");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.csv", "b.csv"}));
}

TEST(FileSafety, AnUnreadableSettingsFileIsWarnedOnceAndNeverReplaced)
{
    FakePlatform fp;
    Platform pf = fp.platform();
    fp.settings.contents =
        "[FormMain]\nMem=1\nLeft=10\nTop=20\nWidth=700\nHeight=500\n[Mine]\nx=y\n";
    fp.settings.readError = "アクセスが拒否されました";
    fp.messages.expect({MsgAnswer::Abort});
    auto w = std::make_unique<MainWindow>(pf, std::string());
    ASSERT_EQ(fp.messages.texts(),
              std::vector<std::string>{
                  "/opt/celdo/celdo.INI を読み込めません\n\rアクセスが拒否されました"});
    // The defaults: centred, the default column width.
    EXPECT_EQ(w->state().placementLeft[0], -1);
    EXPECT_EQ(w->state().gridColumnWidth, 84);
    w->show();
    w->close();
    EXPECT_EQ(fp.settings.writes, 0);
    EXPECT_EQ(fp.messages.texts().size(), 1u); // once, at start

    // A file that can be read again at the next start is found as the user left it.
    fp.settings.readError.reset();
    fp.messages.clear();
    w = std::make_unique<MainWindow>(pf, std::string());
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(w->state().placementLeft[0], 10);
    w.reset();
    EXPECT_EQ(IniFile::parse(fp.settings.contents).value("Mine", "x"), "y");
}

TEST(FileSafety, AMainWindowPlacedOffEveryScreenComesBackCentred)
{
    FakePlatform fp;
    Platform pf = fp.platform();
    fp.settings.contents = "[FormMain]\nMem=1\nLeft=-32768\nTop=32767\nWidth=700\nHeight=500\n";
    auto w = std::make_unique<MainWindow>(pf, std::string());
    EXPECT_EQ(w->size(), QSize(700, 500));
    EXPECT_EQ(w->pos(), QPoint((1024 - 700) / 2, (768 - 500) / 2));
    w->show();
    w->close();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("FormMain", "Left"), std::to_string((1024 - 700) / 2));
    EXPECT_EQ(ini.value("FormMain", "Top"), std::to_string((768 - 500) / 2));
}

TEST(FileSafety, ARememberedPlaceIsUsedAsFarAsTheScreenHoldsIt)
{
    FakeScreen screen; // 1024 x 768; a window not shown yet counts a frame of 4, 30, 4, 4
    const struct {
        int left, top, width, height;
        QPoint pos;
        QSize size;
    } cases[] = {
        {10, 20, 500, 300, {10, 20}, {500, 300}},
        {-490, 20, 500, 300, {0, 20}, {500, 300}},        // partly off the screen: moved onto it
        {1000, -20, 500, 300, {516, 0}, {500, 300}},      // partly above the top and right
        {-500, 20, 500, 300, {262, 234}, {500, 300}},     // wholly left of the screen: centred
        {1024, 20, 500, 300, {262, 234}, {500, 300}},     // wholly right
        {10, -24, 500, 300, {262, 234}, {500, 300}},      // the title bar just above the screen
        {10, 768, 500, 300, {262, 234}, {500, 300}},      // below
        {-32768, 32767, 2000, 1000, {0, 0}, {1016, 734}}, // centred, at most the screen's size
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        DocumentState st;
        st.placementKept[1] = true;
        st.placementLeft[1] = static_cast<std::int16_t>(c.left);
        st.placementTop[1] = static_cast<std::int16_t>(c.top);
        st.placementWidth[1] = static_cast<std::int16_t>(c.width);
        st.placementHeight[1] = static_cast<std::int16_t>(c.height);
        QWidget win;
        placeWindow(win, 1, st, screen);
        EXPECT_EQ(win.pos(), c.pos);
        EXPECT_EQ(win.size(), c.size);
    }
}

} // namespace
