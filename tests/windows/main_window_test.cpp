// The main window driven through its own controls, with the scripted platform.
#include <utility>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "core/ini_file.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/document_fixture.h"
#include "support/message_texts.h"

namespace {

// Drives the main window through the fixture's fakes. A test puts bytes into the scripted file
// store, queues the answers that dialogs and message boxes will give, calls start() to create the
// window, then clicks buttons or triggers commands and compares the caption, the list, the enabled
// states and the stored bytes. Answers have to be queued before the action that asks for them,
// because the action runs to its end inside the click. The fakes in fp outlive the window, so a
// test can drop w, change them and start again with what an earlier window left behind.
struct MainWindowTest : DocumentFixture {
    void openViaDialog(const std::string &path)
    {
        // The path goes in first: the click opens the dialog and loads the file before mouseClick
        // returns, so the caller can check the result on its next line.
        fp.dialogs.openAnswers.push_back(path);
        QTest::mouseClick(button("BtnFileOpen"), Qt::LeftButton);
    }
    QString caption() const { return w->windowTitle(); }
    // Reads the text through the list's model and not through the window's state, so a list that
    // was not refreshed differs from the document lines and shows up.
    std::vector<std::string> listLines() const
    {
        std::vector<std::string> out;
        auto *m = list()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->index(r, 0).data().toString().toStdString());
        return out;
    }
    // The enabled state of every command that follows the document state, in one picture.
    std::string commandStates() const
    {
        // Three groups: five panel buttons, twelve commands followed by the search menu, then the
        // create button with its command. A loaded document gives five ones, thirteen ones and
        // "00".
        std::string s;
        for (const char *b : {"BtnView", "BtnEdit", "BtnItemSet", "BtnExchange", "BtnDispChg"})
            s += button(b)->isEnabled() ? '1' : '0';
        s += ' ';
        for (const char *a : {"MenuOverWriteSave", "MenuAnotherSave", "MenuView", "MenuEdit",
                              "MenuItemSet", "MenuExchange", "MenuInport", "MenuConvert",
                              "MenuDispChg", "MenuGridWidthChg", "MenuFind", "MenuJump"})
            s += action(a)->isEnabled() ? '1' : '0';
        // A submenu is greyed through menuAction(), the entry that stands for it in its parent, so
        // the state is read there.
        s += menu("MenuSearch")->menuAction()->isEnabled() ? '1' : '0';
        s += ' ';
        s += button("BtnCreate")->isEnabled() ? '1' : '0';
        s += action("MenuCreate")->isEnabled() ? '1' : '0';
        return s;
    }
};

// The last pair runs against the rest: creating is offered while no document is loaded and
// withdrawn once one is.
const std::string kNoDocument = "00000 0000000000000 11";
const std::string kLoaded = "11111 1111111111111 00";

// checkCommandLine has three results: an empty optional refuses the start after a warning, an
// empty string means that no file was named, and otherwise the string is the path to open.
TEST(StartUp, RefusesBadCommandLinesBeforeAnyWindow)
{
    FakeMessages msgs;
    FakeTextFiles files;
    files.files["/d/a.csv"] = "a\r\n";

    msgs.expect({MsgAnswer::Abort});
    EXPECT_FALSE(checkCommandLine({"/d/a.csv", "/d/b.csv"}, msgs, files));
    msgs.expect({MsgAnswer::Abort});
    EXPECT_FALSE(checkCommandLine({"/d/none.csv"}, msgs, files));
    msgs.expect({MsgAnswer::Abort});
    // One slash and 4096 letters make 4097 characters. No such file exists either, yet the length
    // message is expected, so the length has to be judged before the existence.
    EXPECT_FALSE(checkCommandLine({"/" + std::string(4096, 'x')}, msgs, files));
    ASSERT_EQ(msgs.shown.size(), 3u);
    EXPECT_EQ(msgs.shown[0].text, "   パラメータの設定が異常です。   ");
    EXPECT_EQ(msgs.shown[1].text, "   /d/none.csvの指定されたファイルが存在しません。   ");
    // rfind with start position 0 can match only at the front, which makes this a "starts with"
    // test; the rest of the message is left open.
    EXPECT_EQ(msgs.shown[2].text.rfind("   パス名が長すぎます。", 0), 0u);
    for (const auto &m : msgs.shown) {
        EXPECT_EQ(m.kind, MsgKind::Warning);
        EXPECT_EQ(m.buttons, MsgButtons::Abort);
    }

    // No argument is a valid start. The optional holds an empty string here, which is not the same
    // as the empty optional of a refusal.
    EXPECT_EQ(checkCommandLine({}, msgs, files), std::optional<std::string>(""));
    EXPECT_EQ(checkCommandLine({"/d/a.csv"}, msgs, files), std::optional<std::string>("/d/a.csv"));
}

TEST(StartUp, ARelativePathIsTakenAgainstTheCurrentFolder)
{
    FakeMessages msgs;
    FakeTextFiles files;
    files.files["/d/a.csv"] = "a\r\n";
    EXPECT_EQ(checkCommandLine({"a.csv"}, msgs, files, "/d"),
              std::optional<std::string>("/d/a.csv"));
    // The folder is joined with exactly one slash whether or not it ends in one, and a leading
    // "./" is dropped: "./a.csv" against "/d/" gives "/d/a.csv", the key under which the fake
    // store holds the file.
    EXPECT_EQ(checkCommandLine({"./a.csv"}, msgs, files, "/d/"),
              std::optional<std::string>("/d/a.csv"));
    msgs.expect({MsgAnswer::Abort});
    EXPECT_FALSE(checkCommandLine({"a.csv"}, msgs, files, "/e"));
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].text, "   /e/a.csvの指定されたファイルが存在しません。   ");

    // The real current folder: whatever the shell calls it, it is absolute and this folder.
    const std::string here = currentFolder();
    // Fatal on purpose: front() of an empty string on the next line would be undefined.
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.front(), '/');
}

TEST_F(MainWindowTest, StartsWithItsLayoutMenusAndNoDocument)
{
    start();
    EXPECT_EQ(caption().toStdString(), "Celdo (ﾒｲﾝ)");
    std::vector<std::string> buttons;
    for (const char *b : {"BtnFileOpen", "BtnView", "BtnEdit", "BtnItemSet", "BtnExchange",
                          "BtnCreate", "BtnDispChg"})
        buttons.push_back(button(b)->text().toStdString());
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"開く(&O)...", "閲覧(&V)...", "編集(&E)...", "並順(&T)...",
                                        "項目(&G)...", "新規(&N)...", "表示(&R)"}));
    EXPECT_EQ(menu("MenuFile")->title().toStdString(), "ﾌｧｲﾙ(&F)");
    // Four commands, a separator, nine history items.
    EXPECT_EQ(menu("MenuFile")->actions().size(), 14);
    // With the commands at 0 to 3 and the separator at 4, the history starts at index 5 and its
    // nine items end at 13.
    EXPECT_EQ(w->state().recentMenuBase, 5);
    EXPECT_EQ(action("MenuOverWriteSave")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(action("MenuGridWodthMem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(action("MenuGridWodthMem")->text().toStdString(), "ｸﾞﾘｯﾄﾞ幅記憶(&M)");
    EXPECT_EQ(commandStates(), kNoDocument);
    // These two commands are not part of the commandStates() picture. MenuGridWodthMem stays
    // enabled even without a document.
    EXPECT_FALSE(action("MenuReFind")->isEnabled());
    EXPECT_TRUE(action("MenuGridWodthMem")->isEnabled());
    EXPECT_FALSE(list()->isHidden());
    EXPECT_TRUE(gridView()->isHidden());
    // The history items exist from the start but stay hidden while no file has been opened; they
    // are counted from 1.
    for (int k = 1; k <= 9; ++k)
        EXPECT_FALSE(historyEntry(k)->isVisible());
    // Centred on the 1024 x 768 screen with its designed size.
    EXPECT_EQ(w->pos(), QPoint((1024 - 604) / 2, (768 - 420) / 2));
}

// Each button of the panel is its command's: enabled exactly while the command is, whatever
// enables or disables it.
TEST_F(MainWindowTest, PanelButtonsFollowTheirCommands)
{
    start();
    const std::pair<const char *, const char *> panel[] = {
        {"BtnFileOpen", "MenuFileOpen"}, {"BtnView", "MenuView"},
        {"BtnEdit", "MenuEdit"},         {"BtnItemSet", "MenuItemSet"},
        {"BtnExchange", "MenuExchange"}, {"BtnCreate", "MenuCreate"},
        {"BtnDispChg", "MenuDispChg"}};
    for (const auto &[name, command] : panel) {
        SCOPED_TRACE(name);
        // The state at the start is compared first, because the loop below overwrites it.
        EXPECT_EQ(button(name)->isEnabled(), action(command)->isEnabled());
        // The first step may find the command already enabled and then proves little. The steps to
        // false and back to true each force a change that the button has to follow.
        for (const bool on : {true, false, true}) {
            action(command)->setEnabled(on);
            EXPECT_EQ(button(name)->isEnabled(), on);
        }
    }
}

TEST_F(MainWindowTest, GoodLoadShowsLinesCaptionAndDocumentState)
{
    fp.files.files["/d/a.csv"] = fileOf({"a,b", "1,2", "3,4"});
    start();
    openViaDialog("/d/a.csv");
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(listLines(), (std::vector<std::string>{"a,b", "1,2", "3,4"}));
    // The count covers every line, the header included: three lines give 3, padded with blanks on
    // the left.
    EXPECT_EQ(caption().toStdString(), "Celdo (ﾒｲﾝ)    /d/a.csv    全行数 :     3");
    EXPECT_EQ(commandStates(), kLoaded);
    // The selected line counts from 0, so a fresh load selects the header. recentFiles counts from
    // 1, like the history entries.
    EXPECT_EQ(w->selectedLine(), 0);
    EXPECT_EQ(w->state().recentFiles[1], "/d/a.csv");
    EXPECT_TRUE(historyEntry(1)->isVisible());
    EXPECT_GT(fp.events.pumps, 0); // the caption was given its chance to be drawn
}

TEST_F(MainWindowTest, ZeroByteFileIsADocumentOfNoLines)
{
    fp.files.files["/d/empty.csv"] = "";
    start();
    openViaDialog("/d/empty.csv");
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(caption().toStdString(), "Celdo (ﾒｲﾝ)    /d/empty.csv    全行数 :     0");
    // No bytes give no lines, not one empty line, and still count as a good load: the commands are
    // enabled just as for a file with content.
    EXPECT_EQ(commandStates(), kLoaded);
}

TEST_F(MainWindowTest, FailedLoadEmptiesTheDocumentAndKeepsTheName)
{
    fp.files.files["/d/a.csv"] = fileOf({"a,b", "1,2"});
    fp.files.files["/d/bad.csv"] = fileOf({"a,b,c", "1,2"});
    start();
    openViaDialog("/d/a.csv");
    fp.messages.expect({MsgAnswer::Abort});
    openViaDialog("/d/bad.csv");
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesAbort);
    // A file refused for its content does not bring the previous document back: the lines are
    // gone, while the path and the caption already name bad.csv.
    EXPECT_TRUE(w->state().documentLines.empty());
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(w->state().documentPath, "/d/bad.csv");
    EXPECT_EQ(caption().toStdString(), "Celdo (ﾒｲﾝ)    /d/bad.csv    全行数 :     0");
    EXPECT_EQ(commandStates(), kNoDocument);
    // A file that failed is not added to the history.
    EXPECT_EQ(w->state().recentFiles[1], "/d/a.csv");
    // "none" marks a history slot that is not in use.
    EXPECT_EQ(w->state().recentFiles[2], "none");
}

TEST_F(MainWindowTest, AFileInAnotherEncodingIsNamedBeforeItIsShown)
{
    fp.files.files["/d/a.csv"] = fileOf({"a,b", "1,2"});
    fp.files.files["/d/utf8.csv"] = "\xe5\x95\x86\xe5\x93\x81,b\n1,2\n";
    // The length 12 is passed because the text contains NUL bytes and would otherwise end at the
    // first one: two bytes of mark, then two for each of a, comma, b, CR and LF. The literal is
    // split after \xfe because the letter a is a hex digit too and would be drawn into the escape.
    fp.files.files["/d/utf16.csv"] = std::string("\xff\xfe"
                                                 "a\0,\0b\0\r\0\n\0",
                                                 12);
    start();
    openViaDialog("/d/a.csv");
    const QString before = caption();

    for (const char *path : {"/d/utf8.csv", "/d/utf16.csv"}) {
        // Without this, shown[0] would still be the box of the previous path.
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::No});
        openViaDialog(path);
        ASSERT_EQ(fp.messages.shown.size(), 1u) << path;
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_NE(fp.messages.shown[0].text.find("Shift-JIS"), std::string::npos);
        // いいえ: the document, its name and the history stay as they were.
        EXPECT_EQ(w->state().documentLines, (std::vector<std::string>{"a,b", "1,2"}));
        EXPECT_EQ(w->state().documentPath, "/d/a.csv");
        EXPECT_EQ(caption(), before);
        EXPECT_EQ(w->state().recentFiles[2], "none");
    }
    // Each pass of the loop clears the messages, so the box left here belongs to its last path,
    // the UTF-16 file.
    EXPECT_NE(fp.messages.shown[0].text.find("UTF-16"), std::string::npos);

    // はい opens it as it is, nothing converted.
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    openViaDialog("/d/utf8.csv");
    EXPECT_NE(fp.messages.shown[0].text.find("UTF-8"), std::string::npos);
    // The two LF line ends are taken off; the other bytes stay as they were in the file.
    EXPECT_EQ(w->state().documentLines,
              (std::vector<std::string>{"\xe5\x95\x86\xe5\x93\x81,b", "1,2"}));
    EXPECT_EQ(commandStates(), kLoaded);
}

// Three ways to fail before any content is judged: the open itself, the read after a good open,
// and a file that does not exist. Unlike a file refused for its content, these leave lines, path,
// caption and commands untouched.
TEST_F(MainWindowTest, UnreadableOrMissingFileLeavesTheDocumentAsItWas)
{
    fp.files.files["/d/a.csv"] = fileOf({"a,b", "1,2"});
    fp.files.openErrors["/d/dir"] = "Is a directory";
    fp.files.files["/d/broken.csv"] = fileOf({"x,y"});
    // The file has content as well as a read error, so it exists and gets past the open; only the
    // read fails.
    fp.files.readErrors["/d/broken.csv"] = "Input/output error";
    start();
    openViaDialog("/d/a.csv");
    const QString before = caption();

    fp.messages.expect({MsgAnswer::Abort, MsgAnswer::Abort, MsgAnswer::Abort});
    openViaDialog("/d/dir");
    openViaDialog("/d/broken.csv");
    openViaDialog("/d/none.csv");
    ASSERT_EQ(fp.messages.texts().size(), 3u);
    EXPECT_EQ(fp.messages.texts()[0],
              std::string("   /d/dir を読み込めません。\n\r   Is a directory           "));
    EXPECT_EQ(
        fp.messages.texts()[1],
        std::string("   /d/broken.csv を読み込めません。\n\r   Input/output error           "));
    // A missing file gets one fixed text, while the other two boxes carry the path and the
    // system's reason.
    EXPECT_EQ(fp.messages.texts()[2], texts::kFileMissing);
    EXPECT_EQ(w->state().documentLines, (std::vector<std::string>{"a,b", "1,2"}));
    EXPECT_EQ(w->state().documentPath, "/d/a.csv");
    EXPECT_EQ(caption(), before);
    EXPECT_EQ(commandStates(), kLoaded);
}

TEST_F(MainWindowTest, CancelledOpenChangesNothing)
{
    start();
    // An empty optional stands for a dialog that was cancelled.
    fp.dialogs.openAnswers.push_back(std::nullopt);
    // The shortcut is used in place of the button, so openCalls also proves that Ctrl+O reaches
    // the open command.
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fp.dialogs.openCalls, 1);
    EXPECT_TRUE(w->state().documentPath.empty());
    EXPECT_EQ(commandStates(), kNoDocument);
}

TEST_F(MainWindowTest, StartupFileLoadsInModeA)
{
    // Lines 1 and 2 both differ from the header: mode A stops at the first refusal.
    fp.files.files["/d/s.csv"] = fileOf({"a,b", "1", "2"});
    fp.messages.expect({MsgAnswer::Abort});
    start("/d/s.csv");
    EXPECT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(commandStates(), kNoDocument);

    fp.files.files["/d/t.csv"] = fileOf({"a,b", "1,2"});
    // The first window is dropped so that the second start does not carry its state. The messages
    // need a clear of their own, because the fake keeps what it recorded across windows.
    w.reset();
    fp.messages.clear();
    start("/d/t.csv");
    EXPECT_EQ(commandStates(), kLoaded);
    EXPECT_EQ(w->state().recentFiles[1], "/d/t.csv");
}

TEST_F(MainWindowTest, EscClosesAtOnceOrAfterItsQuestion)
{
    start();
    w->state().confirmClosing = true;
    fp.messages.expect({MsgAnswer::No});
    QTest::keyClick(list(), Qt::Key_Escape);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kQuitQuestion);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(w->isVisible());
    // The settings are written as part of a real close, so the declined question must leave the
    // count at 0 and the accepted one bring it to exactly 1.
    EXPECT_EQ(fp.settings.writes, 0);

    fp.messages.expect({MsgAnswer::Yes});
    // Esc is sent to a panel button this time: the key has to work wherever the focus is, not just
    // in the list.
    QTest::keyClick(button("BtnFileOpen"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fp.settings.writes, 1);

    w.reset();
    fp.messages.clear();
    // The close above has written settings into the fake. Left there, the next window would read
    // them back in place of the defaults that the last part relies on.
    fp.settings.contents.clear();
    start();
    QTest::keyClick(list(), Qt::Key_Escape); // confirmClosing off: no question
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(MainWindowTest, KeysForMaximiseHelpAndSwitch)
{
    start();
    // The modifiers have to match exactly: Ctrl+Shift+[ does nothing, while Ctrl+[ maximises and,
    // pressed again, restores.
    QTest::keyClick(list(), Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w->isMaximized());
    QTest::keyClick(list(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    QTest::keyClick(list(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_FALSE(w->windowState() & Qt::WindowMaximized);

    // The same rule for F4: with Shift the switcher is not asked, and the plain key asks it
    // exactly once.
    QTest::keyClick(list(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_TRUE(fp.switcher.asked.empty());
    QTest::keyClick(button("BtnFileOpen"), Qt::Key_F4);
    ASSERT_EQ(fp.switcher.asked.size(), 1u);
    EXPECT_EQ(fp.switcher.asked[0].at(0), "TelvaMainWin");
    EXPECT_EQ(fp.switcher.asked[0].at(1), "ExploreWClass");

    action("MenuHelpDisp")->trigger();
    EXPECT_EQ(fp.help.opened, (std::vector<std::string>{"CELDO.HLP"}));
}

TEST_F(MainWindowTest, DropOpensOnlyTheFirstFileAndShowsTheListFirst)
{
    fp.files.files["/d/a.csv"] = fileOf({"a,b", "1,2"});
    fp.files.files["/d/b.csv"] = fileOf({"x", "y", "z"});
    start();
    openViaDialog("/d/a.csv");
    switchView();
    // The grid must really be showing before the drop; otherwise finding it hidden at the end
    // would prove nothing.
    ASSERT_FALSE(gridView()->isHidden());

    QMimeData mime;
    // Only the first URL may count. The second names the file already open, and the third is not
    // in the fake store at all.
    mime.setUrls({QUrl::fromLocalFile("/d/b.csv"), QUrl::fromLocalFile("/d/a.csv"),
                  QUrl::fromLocalFile("/d/c.csv")});
    // Qt offers a drop only to a widget that accepted the drag enter, so the enter event is sent
    // and checked first.
    QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);

    EXPECT_EQ(w->state().documentPath, "/d/b.csv");
    EXPECT_EQ(listLines(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(gridView()->isHidden());
    EXPECT_FALSE(list()->isHidden());
    // The newest file takes slot 1 and pushes the earlier one down to slot 2.
    EXPECT_EQ(w->state().recentFiles[1], "/d/b.csv");
    EXPECT_EQ(w->state().recentFiles[2], "/d/a.csv");
}

// After every kind of load the list has the keyboard focus: Down walks its lines.
TEST_F(MainWindowTest, EveryLoadGivesTheListTheFocus)
{
    fp.files.files["/d/a.csv"] = fileOf({"a", "1", "2"});
    const auto listHasTheFocus = [this](const char *how) {
        // The same checks run for four ways of loading; the trace tells which of them failed.
        SCOPED_TRACE(how);
        // The first check reads the window's own focus child, the second the application's, which
        // is where key presses really go.
        EXPECT_EQ(w->focusWidget(), list());
        EXPECT_EQ(QApplication::focusWidget(), list());
        // Down moves from row 0 to row 1. Since this happens after each load, the load must also
        // have put the current line back to 0; a position kept from the previous round would end
        // on row 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(list()->currentIndex().row(), 1);
    };
    start("/d/a.csv");
    listHasTheFocus("command line");

    // The focus is moved away first, or a list that had simply kept it from the previous load
    // would pass. BtnView can take it because a loaded document enables it.
    button("BtnView")->setFocus();
    openViaDialog("/d/a.csv");
    listHasTheFocus("dialog");

    button("BtnView")->setFocus();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/d/a.csv")});
    QDragEnterEvent enter(QPoint(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    QDropEvent drop(QPointF(10, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    listHasTheFocus("drop");

    button("BtnView")->setFocus();
    // The entry is triggered by its number, so slot 1 has to hold this file; loading the same path
    // again leaves it there.
    ASSERT_EQ(w->state().recentFiles[1], "/d/a.csv");
    historyEntry(1)->trigger();
    listHasTheFocus("history");
}

TEST_F(MainWindowTest, OverwriteSaveAlwaysWritesToTheOpenFile)
{
    // A quoted comma and a last line without a line end are easily lost between reading and
    // writing; the bytes have to come back identical.
    fp.files.files["/d/a.csv"] = "a,\"b,c\"\r\n1,2";
    start();
    openViaDialog("/d/a.csv");
    // The dialog answers with another path on purpose. For this command any chosen path serves
    // only as consent: the bytes go to the open file, and other.csv is never created.
    fp.dialogs.saveAnswers.push_back("/d/other.csv");
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fp.dialogs.lastSaveTitle, "ﾌｧｲﾙの上書保存");
    EXPECT_EQ(fp.dialogs.lastSaveInitial, "/d/a.csv");
    EXPECT_EQ(fp.files.written, (std::vector<std::string>{"/d/a.csv"}));
    // Unchanged, the last line keeps having no line end.
    EXPECT_EQ(fp.files.files["/d/a.csv"], "a,\"b,c\"\r\n1,2");
    EXPECT_FALSE(fp.files.files.count("/d/other.csv"));

    fp.dialogs.saveAnswers.push_back(std::nullopt); // cancelled: nothing written
    action("MenuOverWriteSave")->trigger();
    EXPECT_EQ(fp.files.written.size(), 1u);
}

TEST_F(MainWindowTest, SaveUnderANewNameAsksForTheExtensionOnlyWithoutAPoint)
{
    fp.files.files["/d/a.csv"] = fileOf({"a"});
    start();
    openViaDialog("/d/a.csv");
    // An empty answer means that no question may appear; written is the path that has to reach the
    // file store.
    struct Case {
        const char *chosen;
        std::optional<MsgAnswer> answer;
        const char *written;
    } cases[] = {
        {"/d/DATA", MsgAnswer::Yes, "/d/DATA.CSV"},
        {"/d/DATA2", MsgAnswer::No, "/d/DATA2"},
        {"/d/DATA.TXT", std::nullopt, "/d/DATA.TXT"},
        {"/my.dir/DATA", std::nullopt, "/my.dir/DATA"},
    };
    // The point is looked for in the whole path: /my.dir/DATA has one in its folder name, which is
    // enough to suppress the question, and the file is written without an extension.
    for (const Case &c : cases) {
        fp.messages.clear();
        fp.files.written.clear();
        if (c.answer)
            fp.messages.expect({*c.answer});
        fp.dialogs.saveAnswers.push_back(c.chosen);
        action("MenuAnotherSave")->trigger();
        EXPECT_EQ(fp.dialogs.lastSaveTitle, "ﾌｧｲﾙの別名保存");
        // No path is proposed here, while the overwrite dialog starts from the open file.
        EXPECT_EQ(fp.dialogs.lastSaveInitial, "");
        EXPECT_EQ(fp.messages.shown.size(), c.answer ? 1u : 0u) << c.chosen;
        if (c.answer) {
            EXPECT_EQ(fp.messages.shown[0].text, texts::kAddExtensionQuestion);
        }
        EXPECT_EQ(fp.files.written, (std::vector<std::string>{c.written})) << c.chosen;
    }
    // Saving under another name does not move the document there: after four such saves the path
    // and the caption still belong to a.csv.
    EXPECT_EQ(w->state().documentPath, "/d/a.csv");
    EXPECT_EQ(caption().toStdString(), "Celdo (ﾒｲﾝ)    /d/a.csv    全行数 :     1");
}

// A save that fails leaves the file whole; one that could not keep everything succeeds. Either
// way one box tells the path and what went wrong.
TEST_F(MainWindowTest, ASaveThatMetTroubleSaysWhatWithThePath)
{
    const struct {
        const char *name;
        std::string writeError;         // "" for a write that succeeds
        std::vector<std::string> notes; // of a write that succeeds
        MsgButtons buttons;
        std::string text;
    } cases[] = {
        {"FailedSaveWarnsWithPathAndReason",
         "No space left on device",
         {},
         MsgButtons::Abort,
         "   /d/a.csv に書き込めません。\n\r   No space left on device           "},
        {"ASaveThatCouldNotKeepEverythingSucceedsAndSaysWhat",
         "",
         {"set-group-ID のビットを保てませんでした。", "同期できません。"},
         MsgButtons::Ok,
         "   /d/a.csv に保存しました。\n\r   set-group-ID のビットを保てませんでした。"
         "\n\r   同期できません。           "},
    };
    for (const auto &c : cases) {
        fp.files.files["/d/a.csv"] = fileOf({"a"});
        // Each case fills only one of the two maps. If they were not emptied, the error of the
        // first case would also fail the write of the second.
        fp.files.writeErrors.clear();
        fp.files.writeNotes.clear();
        if (!c.writeError.empty())
            fp.files.writeErrors["/d/a.csv"] = c.writeError;
        else
            fp.files.writeNotes["/d/a.csv"] = c.notes;
        start();
        openViaDialog("/d/a.csv");
        fp.files.written.clear();
        fp.messages.clear();
        fp.dialogs.saveAnswers.push_back("/d/a.csv");
        // Both boxes have a single button, so the answer is derived from the button set of the
        // case: Abort for the failed write, Ok for the one with notes.
        fp.messages.expect({*onlyAnswer(c.buttons)});
        action("MenuOverWriteSave")->trigger();
        ASSERT_EQ(fp.messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning) << c.name;
        EXPECT_EQ(fp.messages.shown[0].buttons, c.buttons) << c.name;
        EXPECT_EQ(fp.messages.shown[0].text, c.text) << c.name;
        // Holds for both cases: the failed write leaves the old bytes, and the successful one
        // writes the same single line again.
        EXPECT_EQ(fp.files.files["/d/a.csv"], "a\r\n") << c.name;
        // The attempt is recorded even when the write fails, hence one entry either way.
        EXPECT_EQ(fp.files.written, (std::vector<std::string>{"/d/a.csv"})) << c.name;
    }
}

TEST_F(MainWindowTest, AnInterruptedSaveIsOfferedBackBeforeTheFileIsRead)
{
    const auto question = [](const char *state) {
        return std::string("   /d/a.csv の前回の保存は途中で終わっています。\n\r") + state
               + "\n\r   保存前の内容が /d/.a.csv.copy に残っています。\n\r   保存前の内容に戻しま"
                 "すか。（ｷｬﾝｾﾙ：今は何もせず、次に開くときにもう一度尋ねます）           ";
    };
    const std::string cut = "   今のファイルは最後まで書き込まれておらず、途中で切れています。";
    const std::string unknown = "   今のファイルが最後まで書き込まれたかどうかは分かりません。";
    // The second question follows a No to the first, and its wording depends on whether the file
    // is known to be cut or only may be.
    const std::string discardCut =
        "   今のファイルは途中で切れています。保存前の内容を削除すると、元に戻せなくなります。"
        "\n\r   保存前の内容を削除しますか。           ";
    const std::string discardUnknown =
        "   今のファイルは途中で切れているかもしれません。保存前の内容を削除すると、元に戻せなく"
        "なります。\n\r   保存前の内容を削除しますか。           ";
    const struct {
        const char *what;
        InterruptedFile state;
        std::vector<MsgAnswer> answers;
        const char *restoreError; // null: the restore works
        std::vector<std::string> lines;
        bool copyLeft;
    } cases[] = {
        {"put back", InterruptedFile::Cut, {MsgAnswer::Yes}, nullptr, {"old", "1"}, false},
        {"removed, asked twice",
         InterruptedFile::Cut,
         {MsgAnswer::No, MsgAnswer::Yes},
         nullptr,
         {"new", "2"},
         false},
        {"removal declined",
         InterruptedFile::Cut,
         {MsgAnswer::No, MsgAnswer::No},
         nullptr,
         {"new", "2"},
         true},
        {"Esc or the close box",
         InterruptedFile::Cut,
         {MsgAnswer::Cancel},
         nullptr,
         {"new", "2"},
         true},
        {"a copy that cannot tell, removed",
         InterruptedFile::Unknown,
         {MsgAnswer::No, MsgAnswer::Yes},
         nullptr,
         {"new", "2"},
         false},
        {"put back but the file cannot be written",
         InterruptedFile::Cut,
         {MsgAnswer::Yes, MsgAnswer::Abort},
         "Read-only file system",
         {"new", "2"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        w.reset();
        fp.messages.clear();
        fp.files.files["/d/a.csv"] = fileOf({"new", "2"});
        fp.files.files["/d/.a.csv.copy"] = fileOf({"old", "1"});
        fp.files.interruptedCopies["/d/a.csv"] = "/d/.a.csv.copy";
        // Two keys are in play: the copy is found by the path of the file, but the state is looked
        // up by the path of the copy.
        fp.files.interruptedStates["/d/.a.csv.copy"] = c.state;
        fp.files.restoreErrors.clear();
        if (c.restoreError)
            fp.files.restoreErrors["/d/a.csv"] = c.restoreError;
        fp.messages.answers.insert(fp.messages.answers.end(), c.answers.begin(), c.answers.end());
        start("/d/a.csv");
        // One box for each queued answer: Cancel ends after the first, No leads to the question
        // about removing the copy, and a Yes whose restore fails leads to a warning. The reads of
        // shown[1] below rely on this check.
        ASSERT_EQ(fp.messages.shown.size(), c.answers.size());
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoCancel);
        const bool isCut = c.state == InterruptedFile::Cut;
        EXPECT_EQ(fp.messages.shown[0].text, question(isCut ? cut.c_str() : unknown.c_str()));
        // This branch has to come first. The failed restore also has two answers, and its warning
        // would otherwise be compared with the text about removing the copy.
        if (c.restoreError) {
            EXPECT_EQ(fp.messages.shown[1].text,
                      std::string("   /d/a.csv に書き込めません。\n\r   ") + c.restoreError
                          + "           ");
        } else if (c.answers.size() == 2) {
            // The second question: Enter keeps the copy.
            EXPECT_EQ(fp.messages.shown[1].kind, MsgKind::Warning);
            EXPECT_EQ(fp.messages.shown[1].buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_EQ(fp.messages.shown[1].text, isCut ? discardCut : discardUnknown);
        }
        // The old lines are loaded only when the restore worked. Every other way, a failed restore
        // included, goes on to read the file as it is.
        EXPECT_EQ(std::vector<std::string>(w->state().documentLines.begin(),
                                           w->state().documentLines.end()),
                  c.lines);
        // The copy and the record of it go together: both are gone after a decision, or both stay
        // for the next opening.
        EXPECT_EQ(fp.files.files.count("/d/.a.csv.copy") == 1, c.copyLeft);
        EXPECT_EQ(fp.files.interruptedCopies.count("/d/a.csv") == 1, c.copyLeft);
    }
    // A copy kept is offered again at the next opening; once decided, the file is read
    // without a word.
    fp.files.restoreErrors.clear();
    fp.messages.clear();
    fp.messages.expect({MsgAnswer::Yes});
    openViaDialog("/d/a.csv");
    EXPECT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(w->state().documentLines.size(), 2u);
    EXPECT_EQ(std::string(w->state().documentLines[0]), "old");
    fp.messages.clear();
    openViaDialog("/d/a.csv");
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(MainWindowTest, SettingsAreReadAtStartAndWrittenAtTheEndKeepingOtherLines)
{
    // The first line and the [Mine] section stand for text the program does not use itself; both
    // have to survive the rewrite.
    fp.settings.contents = "; kept\n[FormMain]\nMem=1\nLeft=10\nTop=20\nWidth=700\nHeight=500\n"
                           "[ResumeFileName]\n1=/d/a.csv\n[Mine]\nx=y\n";
    start();
    EXPECT_EQ(w->pos(), QPoint(10, 20));
    EXPECT_EQ(w->size(), QSize(700, 500));
    // Moved after the start, so the values written can be told apart from the 10 and 20 that were
    // read.
    w->move(30, 40);
    w->close();
    EXPECT_EQ(fp.settings.writes, 1);
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("FormMain", "Left"), "30");
    EXPECT_EQ(ini.value("FormMain", "Top"), "40");
    EXPECT_EQ(ini.value("ResumeFileName", "1"), "/d/a.csv");
    EXPECT_EQ(ini.value("Mine", "x"), "y");
    // The settings read had no ColWidth, so closing also writes values that were still at their
    // default, here 84.
    EXPECT_EQ(ini.value("GridSet", "ColWidth"), "84");
    EXPECT_EQ(fp.settings.contents.rfind("; kept\n", 0), 0u);
}

TEST_F(MainWindowTest, MaximisedAtTheEndKeepsTheStoredPlacement)
{
    fp.settings.contents = "[FormMain]\nLeft=10\nTop=20\nWidth=700\nHeight=500\n";
    start();
    // A maximised window's current geometry is the maximised one; storing it would lose the
    // placement to return to, so the values read at the start are kept.
    w->showMaximized();
    w->close();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("FormMain", "Left"), "10");
    EXPECT_EQ(ini.value("FormMain", "Width"), "700");
}

TEST_F(MainWindowTest, FailedSettingsWriteNamesTheFileAndTheReason)
{
    fp.settings.writeError = "Read-only file system";
    start();
    // The write happens inside close(), so the answer to its box has to be waiting before that
    // call.
    fp.messages.expect({MsgAnswer::Abort});
    w->close();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text,
              "/opt/celdo/celdo.INI に書き込めません\n\rRead-only file system");
}

TEST_F(MainWindowTest, GarbageSettingsGiveTheDefaults)
{
    fp.settings.contents = std::string(
        "\x01\xff[[[\n=\n[FormMain\nLeft==3\n[GridSet]\nColWidth=abc\n"
        "Disp=99999999\n",
        52);
    start();
    // "abc" is not a number, so the width stays at the 84 that a file without the entry gives too.
    EXPECT_EQ(w->state().gridColumnWidth, 84);
    EXPECT_TRUE(w->state().gridFillsWhenShown);
    // Nothing is taken from the Left line under the section header that lacks its bracket. The
    // field stays at -1 and the window is centred: (1024 - 604) / 2 is 210 and (768 - 420) / 2 is
    // 174.
    EXPECT_EQ(w->state().placementLeft[0], -1);
    EXPECT_EQ(w->pos(), QPoint((1024 - 604) / 2, (768 - 420) / 2));
}

} // namespace

namespace {

TEST_F(MainWindowTest, BinaryFileIsRefusedWithoutHarm)
{
    // Every byte value but the three that end a line, the text or the file: its LFs make
    // it a file of LF lines, and its first line has an item past 128 bytes.
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        const int b = (i * 37 + 11) % 256;
        binary += static_cast<char>(b == 0 || b == 13 || b == 26 ? 0xff : b);
    }
    fp.files.files["/d/a.csv"] = "a,b\r\n1,2\r\n";
    fp.files.files["/bin/tool"] = binary;
    start();
    openViaDialog("/d/a.csv");
    fp.messages.expect({MsgAnswer::Abort});
    openViaDialog("/bin/tool");
    EXPECT_EQ(fp.messages.texts(),
              (std::vector<std::string>{"   1 行目の，1 項目の文字数が１２８文字以上です。"
                                        + std::string(kLfCr) + "   （ただし先頭行は 0 行です。）"
                                        + kLfCr}));
    // The file could be read and was refused for its content, so the earlier document is emptied,
    // not kept as it is for an unreadable file.
    EXPECT_TRUE(w->state().documentLines.empty());
    EXPECT_EQ(commandStates(), kNoDocument);
    EXPECT_TRUE(fp.files.written.empty()); // nothing on disk changed
}

} // namespace
