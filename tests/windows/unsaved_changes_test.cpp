// Unsaved changes: the caption's mark, and the question before the program closes, another
// file opens or a new one is made, on every way there.
#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/window_set.h"
#include "records/new_file_window.h"
#include "restructure/quote_window.h"
#include "support/document_fixture.h"
#include "support/message_texts.h"

namespace {

const std::string kA = "A,B\r\n1,2\r\n3,4\r\n";
// What the quote window's add button makes of kA.
const std::vector<std::string> kQuoted{"\"A\",\"B\"", "\"1\",\"2\"", "\"3\",\"4\""};

// The fixture owns the two windows; WindowSet only gets plain pointers to them. startOnA()
// followed by convertQuotes() gives the state most checks start from: a.csv open, with changes its
// file lacks.
struct UnsavedChangesTest : DocumentFixture {
    std::unique_ptr<QuoteWindow> quotes;
    std::unique_ptr<NewFileWindow> newFile;

    // /d/a.csv open, /d/b.csv second in the history.
    void startOnA()
    {
        start();
        // The order matters: a.csv, opened last, takes entry 1 of the history and b.csv moves to
        // entry 2, where the history case looks for it.
        open("/d/b.csv", "x\r\n");
        open("/d/a.csv", kA);
    }
    // The quote window writes into the document (or, with cancel, closes without a word).
    void convertQuotes(const char *buttonName = "BtnQuatationAddSave")
    {
        // Queued before the command is triggered, because the modal window is open, used and
        // closed within trigger().
        fp.modal.then([buttonName](QDialog &d) {
            QTest::mouseClick(child<QPushButton>(d, buttonName), Qt::LeftButton);
        });
        action("MenuConvert")->trigger();
    }
    std::string caption() const { return w->windowTitle().toStdString(); }

protected:
    void addWindows(WindowSet &windows) override
    {
        // Both windows work on the main window's state, so w has to exist by the time this is
        // called.
        quotes = std::make_unique<QuoteWindow>(w->state(), pf);
        newFile = std::make_unique<NewFileWindow>(w->state(), pf);
        windows.quotes = quotes.get();
        windows.newFile = newFile.get();
    }
};

TEST_F(UnsavedChangesTest, TheMarkFollowsWritesLoadsAndSaves)
{
    startOnA();
    // The mark stands between the path and the line count. The count of 3 includes the header
    // line.
    const std::string clean = "Celdo (ﾒｲﾝ)    /d/a.csv    全行数 :     3";
    const std::string marked = "Celdo (ﾒｲﾝ)    /d/a.csv *    全行数 :     3";
    EXPECT_EQ(caption(), clean);
    EXPECT_FALSE(w->isModified());

    // A window closed without saving wrote nothing.
    convertQuotes("BtnCancel");
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(caption(), clean);

    convertQuotes();
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(caption(), marked);
    // The grid's refill keeps the mark too.
    switchView();
    EXPECT_EQ(caption(), marked);
    switchView();

    // A save under another name leaves the document bound to its own file, which still
    // lacks the changes.
    fp.dialogs.saveAnswers.push_back("/d/copy.csv");
    action("MenuAnotherSave")->trigger();
    EXPECT_EQ(fp.files.files["/d/copy.csv"], "\"A\",\"B\"\r\n\"1\",\"2\"\r\n\"3\",\"4\"\r\n");
    // The copy holds the quoted lines, but a.csv still has the unquoted ones.
    EXPECT_TRUE(w->isModified());

    // A failed save keeps the mark; a good one takes it away.
    fp.files.writeErrors["/d/a.csv"] = "No space left on device";
    // The answer is for the box that reports the failed write.
    fp.messages.expect({MsgAnswer::Abort});
    fp.dialogs.saveAnswers.push_back("/d/a.csv");
    action("MenuOverWriteSave")->trigger();
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(caption(), marked);
    fp.files.writeErrors.clear();
    fp.dialogs.saveAnswers.push_back("/d/a.csv");
    action("MenuOverWriteSave")->trigger();
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(caption(), clean);
    // The copy was written from the same lines, so equal bytes show that the retried save wrote
    // the whole document.
    EXPECT_EQ(fp.files.files["/d/a.csv"], fp.files.files["/d/copy.csv"]);

    // An unchanged document goes without a question; a load clears the mark, also one that
    // fails its checks.
    convertQuotes("BtnQuatationDelSave");
    ASSERT_TRUE(w->isModified());
    // The second line has a quote in the middle of an unquoted field, which the checks refuse.
    fp.files.files["/d/bad.csv"] = "a,b\r\n1\"2,3\r\n";
    // No gives up the changes, Abort closes the report of the failed check.
    fp.messages.expect({MsgAnswer::No, MsgAnswer::Abort});
    fp.dialogs.openAnswers.push_back("/d/bad.csv");
    action("MenuFileOpen")->trigger();
    // Counted from the start of the test: the failed save, the question and the failed check. The
    // saves that worked and the cancelled window added none.
    EXPECT_EQ(fp.messages.shown.size(), 3u);
    EXPECT_FALSE(w->isModified());
    // The failed load has still replaced the document: the caption names bad.csv, with no lines
    // and no mark.
    EXPECT_EQ(caption(), "Celdo (ﾒｲﾝ)    /d/bad.csv    全行数 :     0");
    EXPECT_TRUE(fp.messages.answers.empty());
}

// Every way that gives up the document, with each answer to the question.
TEST_F(UnsavedChangesTest, EveryWayOutAsksOnceAndEachAnswerDoesWhatItSays)
{
    enum class Way { MenuExit, Esc, CloseButton, SessionEnd, OpenDialog, History, Drop, NewFile };
    const struct {
        Way way;
        const char *name;
    } ways[] = {{Way::MenuExit, "menu exit"},
                {Way::Esc, "Esc"},
                {Way::CloseButton, "close button"},
                {Way::SessionEnd, "session end"},
                {Way::OpenDialog, "open dialog"},
                {Way::History, "history"},
                {Way::Drop, "drop"},
                {Way::NewFile, "new file"}};
    enum class Answer { Cancel, No, Yes, YesButTheSaveFails };
    // Eight ways with four answers make 32 rounds, each with a main window of its own.
    for (const auto &way : ways) {
        for (Answer answer :
             {Answer::Cancel, Answer::No, Answer::Yes, Answer::YesButTheSaveFails}) {
            SCOPED_TRACE(std::string(way.name) + " / answer " + std::to_string(int(answer)));
            // The fakes outlive the main window, so their records are emptied as well. A write
            // error left from the round before would make this round's save fail, and an old title
            // could pass for the new file window.
            w.reset();
            fp.messages.clear();
            fp.files.written.clear();
            fp.files.writeErrors.clear();
            fp.modal.shownTitles.clear();
            startOnA();
            // Esc would ask whether to end: with changes the save question takes its place.
            w->state().confirmClosing = true;
            convertQuotes();
            ASSERT_TRUE(w->isModified());
            // Emptied again after the setup, so that the list compared below holds only writes
            // made on the way out.
            fp.files.written.clear();

            switch (answer) {
            case Answer::Cancel:
                fp.messages.expect({MsgAnswer::Cancel});
                break;
            case Answer::No:
                fp.messages.expect({MsgAnswer::No});
                break;
            case Answer::Yes:
                fp.messages.expect({MsgAnswer::Yes});
                break;
            case Answer::YesButTheSaveFails:
                // Set only now, after the setup. Two boxes follow: the question, answered Yes, and
                // then the report of the failed save.
                fp.files.writeErrors["/d/a.csv"] = "Read-only file system";
                fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Abort});
                break;
            }
            // The counter runs on through all rounds, so only the difference counts.
            const int opensBefore = fp.dialogs.openCalls;
            bool wentOn = false;
            switch (way.way) {
            case Way::MenuExit:
                action("MenuExit")->trigger();
                wentOn = !w->isVisible();
                break;
            case Way::Esc:
                QTest::keyClick(list(), Qt::Key_Escape);
                wentOn = !w->isVisible();
                break;
            case Way::CloseButton:
                wentOn = w->close();
                break;
            case Way::SessionEnd:
                wentOn = w->allowSessionEnd(true);
                // When the session then closes the window, nothing is asked again.
                if (wentOn) {
                    // This holds after No as well, where the changes were never saved: the answer
                    // given for the session also covers the close.
                    EXPECT_TRUE(w->close());
                }
                break;
            case Way::OpenDialog:
                fp.dialogs.openAnswers.assign({std::string("/d/b.csv")});
                action("MenuFileOpen")->trigger();
                wentOn = w->state().documentPath == "/d/b.csv";
                // The question comes before the file dialog. When the document is kept, the dialog
                // must not have been opened at all.
                EXPECT_EQ(fp.dialogs.openCalls - opensBefore, wentOn ? 1 : 0);
                // A kept document leaves the queued answer unused; it must not reach a later
                // round.
                fp.dialogs.openAnswers.clear();
                break;
            case Way::History:
                ASSERT_EQ(w->state().recentFiles[2], "/d/b.csv");
                historyEntry(2)->trigger();
                wentOn = w->state().documentPath == "/d/b.csv";
                // Opening b.csv moves it to the front of the history; a refused opening leaves
                // a.csv there.
                EXPECT_EQ(w->state().recentFiles[1], wentOn ? "/d/b.csv" : "/d/a.csv");
                break;
            case Way::Drop: {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile("/d/b.csv")});
                QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &mime, Qt::LeftButton,
                                      Qt::NoModifier);
                // Events sent this way are handled before sendEvent returns, so mime, which the
                // events only point to, can live on the stack.
                QCoreApplication::sendEvent(w.get(), &enter);
                QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(w.get(), &drop);
                wentOn = w->state().documentPath == "/d/b.csv";
                break;
            }
            case Way::NewFile:
                // The command is there while no document is; it asks all the same.
                fp.modal.then([](QDialog &d) { d.reject(); });
                w->createNewFile();
                // Going on shows as the new file window having been opened, even though the script
                // rejects it at once. The titles were emptied at the start of the round, but the
                // quote window has opened since, so the last title is compared.
                wentOn = !fp.modal.shownTitles.empty()
                         && fp.modal.shownTitles.back() == newFile->windowTitle().toStdString();
                // If the window never opened, its script is still queued and would meet the quote
                // window of the next round.
                fp.modal.scripts.clear();
                break;
            }

            // A failing save shows a second box, so the number may be larger, but the question has
            // to be the first.
            ASSERT_GE(fp.messages.shown.size(), 1u);
            EXPECT_EQ(fp.messages.shown[0].text, texts::kSaveChangesQuestion);
            EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
            EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
            // No answer may be left over: with a failing save, this shows that the failure was
            // reported too.
            EXPECT_TRUE(fp.messages.answers.empty());
            const bool saved = answer == Answer::Yes;
            // A failed save counts like Cancel: the way out is stopped, so the changes are not
            // lost.
            EXPECT_EQ(wentOn, answer == Answer::No || saved);
            // Attempts are recorded even when they fail, so both Yes answers give one entry. A
            // second write of the same file would show here.
            EXPECT_EQ(fp.files.written,
                      answer == Answer::Yes || answer == Answer::YesButTheSaveFails
                          ? std::vector<std::string>{"/d/a.csv"}
                          : std::vector<std::string>{});
            // The file has the quoted lines only after a save that worked; after a failed one it
            // must still hold its old content.
            if (saved)
                EXPECT_EQ(fp.files.files["/d/a.csv"],
                          "\"A\",\"B\"\r\n\"1\",\"2\"\r\n\"3\",\"4\"\r\n");
            else
                EXPECT_EQ(fp.files.files["/d/a.csv"], kA);
            if (!wentOn) {
                // Everything kept: the document, its file, its mark, the open window.
                EXPECT_TRUE(w->isVisible());
                EXPECT_EQ(w->state().documentPath, "/d/a.csv");
                EXPECT_EQ(w->state().documentLines, kQuoted);
                EXPECT_TRUE(w->isModified());
            }
            fp.files.writeErrors.clear();
        }
    }
}

} // namespace
