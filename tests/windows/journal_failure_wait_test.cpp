// What comes to the main window while the refill after a change waits for its caption (which
// holds the user's input), and would open a box: a journal write that fails, a file dropped.
// Its box comes once the wait is over and the input is free again, never inside the wait.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "platform/journal_store.h"
#include "support/fake_platform.h"
#include "support/file_bytes.h"
#include "support/test_helpers.h"

namespace {

namespace fs = std::filesystem;

// The line order window moves the selected line up and saves.
void moveUp(FakePlatform &fp, MainWindow &w, int row)
{
    w.selectLine(row);
    fp.modal.then([](QDialog &d) {
        QTest::mouseClick(child<QPushButton>(d, "BtnUp"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "BtnSave"), Qt::LeftButton);
    });
    child<QAction>(w, "MenuItemSet")->trigger();
}

TEST(JournalFailureDuringWait, TheWarningIsShownAfterTheWaitThatHoldsInput)
{
    char tmpl[] = "/tmp/celdo-journal-wait-XXXXXX";
    const fs::path top(::mkdtemp(tmpl));
    // The journals' folder is taken by a file: the first change cannot be journaled.
    const fs::path folder = top / "celdo";
    std::ofstream(folder) << "x";
    const std::string path = (top / "a.csv").string();
    std::ofstream(path) << "";

    FakePlatform fp;
    Platform pf = fp.platform();
    fp.files.files[path] = fileOf({"A,B", "1,2", "3,4"});
    {
        JournalStore store(folder.string());
        MainWindow w(pf, std::string(), nullptr, &store);
        ProgramWindows windows(w.state(), pf);
        w.setWindows(windows.set());
        w.show();
        fp.dialogs.openAnswers.push_back(path);
        child<QAction>(w, "MenuFileOpen")->trigger();
        ASSERT_TRUE(fp.messages.shown.empty());

        // The journal's thread meets the failure while the refill waits, and its call to the
        // window arrives in that wait's processing of events.
        bool failedInWait = false;
        fp.events.duringEvents = [&] {
            if (failedInWait || !fp.events.inputHeld())
                return;
            failedInWait = true;
            store.flush();
        };
        fp.messages.expect({MsgAnswer::Abort});
        moveUp(fp, w, 2);
        fp.events.duringEvents = nullptr;
        ASSERT_TRUE(failedInWait);
        // Nothing was shown while the input was held (the scripted box would have failed the
        // test), and the warning waits for the event loop.
        EXPECT_FALSE(fp.events.inputHeld());
        EXPECT_TRUE(fp.messages.shown.empty());
        QCoreApplication::processEvents();
        ASSERT_EQ(fp.messages.shown.size(), 1U);
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
        EXPECT_EQ(fp.messages.shown[0].text.rfind(
                      "   復元用の記録 " + folder.string() + " に書き込めません。", 0),
                  0U);
        EXPECT_EQ(w.state().documentLines.toStrings(),
                  (std::vector<std::string>{"A,B", "3,4", "1,2"}));
    }
    fs::remove_all(top);
}

TEST(DropDuringWait, TheDroppedFileIsOpenedAndAskedAboutAfterTheWait)
{
    FakePlatform fp;
    Platform pf = fp.platform();
    fp.files.files["/d/a.csv"] = fileOf({"A,B", "1,2", "3,4", "5,6"});
    fp.files.files["/d/b.csv"] = fileOf({"x", "y"});
    MainWindow w(pf, std::string());
    ProgramWindows windows(w.state(), pf);
    w.setWindows(windows.set());
    w.show();
    fp.dialogs.openAnswers.push_back("/d/a.csv");
    child<QAction>(w, "MenuFileOpen")->trigger();
    moveUp(fp, w, 3);
    ASSERT_TRUE(w.isModified());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/d/b.csv")});
    bool dropped = false;
    fp.events.duringEvents = [&] {
        if (dropped || !fp.events.inputHeld())
            return;
        dropped = true;
        QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &enter);
        QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &drop);
    };
    moveUp(fp, w, 2);
    fp.events.duringEvents = nullptr;
    ASSERT_TRUE(dropped);
    // The change the wait belongs to is done, the drop not yet.
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(w.state().documentPath, "/d/a.csv");
    EXPECT_EQ(w.state().documentLines.toStrings(),
              (std::vector<std::string>{"A,B", "5,6", "1,2", "3,4"}));

    // The question about the unsaved changes, then the dropped file.
    fp.messages.expect({MsgAnswer::No});
    QCoreApplication::processEvents();
    ASSERT_EQ(fp.messages.shown.size(), 1U);
    EXPECT_EQ(w.state().documentPath, "/d/b.csv");
    EXPECT_EQ(w.state().documentLines.toStrings(), (std::vector<std::string>{"x", "y"}));
}

} // namespace
