// The merge window, launched from the main window and driven through its own buttons.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "restructure/merge_window.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"

namespace {

// Returns the lines "0" to n - 1, so the text of a line is its own row number and a result shows
// at a glance where something was inserted.
std::vector<std::string> numbered(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back(std::to_string(i));
    return v;
}

// The merge window is modal, so the user's part of a test runs as a callback: merge() selects a
// line, hands the callback to fp.modal and triggers the command, and the callback plays while that
// command is still running. What it sees is mostly copied into local variables and checked after
// the window has closed. open() starts each case from a fresh document, so the rounds of a loop do
// not see each other's changes.
struct MergeTest : WindowFixture<MergeWindow, &WindowSet::merge> {
    void open(const std::vector<std::string> &doc)
    {
        openFresh("/d/doc.csv", fileOf(doc));
        // A fatal failure here ends only open(), not the test that called it.
        ASSERT_EQ(w->state().documentLines, doc);
    }

    // Runs the merge command on line row with f as what the user does in the window.
    void merge(int row, const std::function<void(MergeWindow &)> &f)
    {
        // The order counts: the selected line decides where the file is inserted, and the callback
        // has to be queued before trigger(), which runs the whole life of the window.
        w->selectLine(row);
        // The cast holds because MenuInport opens a MergeWindow as the next modal dialog. f is
        // copied into the callback, which therefore does not depend on the caller's object.
        fp.modal.then([f](QDialog &d) { f(static_cast<MergeWindow &>(d)); });
        action("MenuInport")->trigger();
    }
    void load(MergeWindow &d, const std::string &path)
    {
        // Queued before the click, since the file dialog is answered and the file loaded inside
        // it.
        fp.dialogs.openAnswers.push_back(path);
        QTest::mouseClick(button(d, "BtnFileOpen"), Qt::LeftButton);
    }
    static int rows(MergeWindow &d) { return list(d)->model()->rowCount(); }
    static int selectedRow(MergeWindow &d)
    {
        const QModelIndexList sel = list(d)->selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
};

TEST_F(MergeTest, BothInsertionsAroundTheCurrentLine)
{
    struct {
        bool before;
        std::vector<std::string> expected;
        int current;
    } cases[] = {
        {true, {"0", "1", "2", "3", "4", "H", "a", "b", "5", "6", "7", "8", "9"}, 8},
        {false, {"0", "1", "2", "3", "4", "5", "H", "a", "b", "6", "7", "8", "9"}, 5},
    };
    for (const auto &c : cases) {
        fp.messages.clear();
        open(numbered(10));
        fp.files.files["/d/other.csv"] = fileOf({"H", "a", "b"});
        // -1 already means "no line selected" in selectedRow(), so -2 shows that the callback
        // never got that far.
        int listed = 0, selected = -2;
        bool listFocused = false;
        std::string shownLine;
        merge(5, [&](MergeWindow &d) {
            EXPECT_EQ(rows(d), 0);
            load(d, "/d/other.csv");
            listed = rows(d);
            selected = selectedRow(d);
            listFocused = d.focusWidget() == list(d);
            shownLine = list(d)->model()->index(1, 0).data().toString().toStdString();
            // The button merges and closes the window, so the list has to be looked at before this
            // click.
            QTest::mouseClick(button(d, c.before ? "BtnPrevSave" : "BtnNextSave"), Qt::LeftButton);
        });
        EXPECT_EQ(listed, 3);
        EXPECT_EQ(selected, 0);
        EXPECT_TRUE(listFocused);
        EXPECT_EQ(shownLine, "a");
        EXPECT_EQ(st().documentLines, c.expected);
        EXPECT_EQ(lastRow(), c.current);
        EXPECT_TRUE(changed());
        EXPECT_EQ(st().documentPath, "/d/doc.csv");
        // The main window shows the merged document on the line that was current.
        EXPECT_EQ(list()->model()->rowCount(), 13);
        EXPECT_EQ(w->selectedLine(), c.current);
        EXPECT_TRUE(fp.messages.shown.empty());
    }
}

// Builds the exact question asked when a merged file had bytes that were not read. It names the
// merged file, not the document being saved.
std::string mergedDropQuestion(const std::string &path)
{
    return "    結合したファイル " + path
           + " には読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
             "    上書保存するとそれらは失われます。上書保存しますか。           ";
}

TEST_F(MergeTest, MergedLinesMissingBytesMakeTheOverwriteAsk)
{
    using namespace std::string_literals;
    const auto overwrite = [&] {
        fp.dialogs.saveAnswers.push_back("/d/doc.csv");
        action("MenuOverWriteSave")->trigger();
    };
    // The s suffix keeps the full length of the literal; as a plain C string it would end at the
    // NUL, and there would be no tail to lose.
    fp.files.files["/d/nul.csv"] = "x,y\r\n3,4\0tail\r\n"s;
    // The literal is split because the b of "behind" is a hex digit and would be drawn into the
    // \x1a escape.
    fp.files.files["/d/eof.csv"] = "x,y\r\n\x1a"
                                   "behind"s;
    fp.files.files["/d/clean.csv"] = fileOf({"x,y", "5,6"});

    for (const char *dropping : {"/d/nul.csv", "/d/eof.csv"}) {
        open({"a,b", "1,2"});
        merge(1, [&](MergeWindow &d) {
            load(d, dropping);
            QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
        });
        // いいえ writes nothing; はい writes the document, which then holds all there is.
        fp.messages.clear();
        fp.messages.expect({MsgAnswer::No});
        overwrite();
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{mergedDropQuestion(dropping)})
            << dropping;
        EXPECT_TRUE(fp.files.written.empty());
        fp.messages.expect({MsgAnswer::Yes});
        overwrite();
        EXPECT_EQ(fp.files.written, std::vector<std::string>{"/d/doc.csv"});
        fp.messages.clear();
        // The question is used up by the successful save: the third attempt of this pass writes
        // without asking.
        overwrite();
        EXPECT_TRUE(fp.messages.shown.empty());
        fp.files.written.clear();
    }

    // A file chosen and then replaced by a clean one, or chosen and not merged, marks nothing.
    open({"a,b", "1,2"});
    merge(1, [&](MergeWindow &d) {
        load(d, "/d/nul.csv");
        load(d, "/d/clean.csv");
        QTest::mouseClick(button(d, "BtnPrevSave"), Qt::LeftButton);
    });
    merge(0, [&](MergeWindow &d) {
        load(d, "/d/nul.csv");
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a,b", "x,y", "5,6", "1,2"}));
    fp.messages.clear();
    overwrite();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(fp.files.written, std::vector<std::string>{"/d/doc.csv"});
}

TEST_F(MergeTest, AnInterruptedSaveOfTheOtherFileIsOfferedBackBeforeItIsRead)
{
    open(numbered(3));
    fp.files.files["/d/other.csv"] = fileOf({"H", "cut"});
    fp.files.files["/d/.other.copy"] = fileOf({"H", "a", "b"});
    fp.files.interruptedCopies["/d/other.csv"] = "/d/.other.copy";
    fp.messages.expect({MsgAnswer::Yes});
    int listed = 0;
    merge(1, [&](MergeWindow &d) {
        // The question comes up inside this call, before the file is read. The rows counted next
        // are therefore the three of the restored copy, not the two of the cut file.
        load(d, "/d/other.csv");
        listed = rows(d);
    });
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(
        fp.messages.shown[0].text.rfind("   /d/other.csv の前回の保存は途中で終わっています。", 0),
        0u);
    EXPECT_EQ(listed, 3); // the content put back
    EXPECT_EQ(fp.files.files["/d/other.csv"], fileOf({"H", "a", "b"}));
    EXPECT_FALSE(fp.files.files.count("/d/.other.copy"));
}

TEST_F(MergeTest, TheOtherFileIsCheckedOnItsOwn)
{
    open({"a,b", "1,2"});
    // Its own first line has three items; line 2 has four: the question names them.
    fp.files.files["/d/three.csv"] = fileOf({"x,y,z", "1,2,3", "1,2,3,4"});
    // A last item of 129 bytes loads here; a first item of 129 bytes does not.
    const std::string long129(129, 'q');
    // The limit applies to an item with another one behind it, not to the last: "p," and 129
    // letters load, 129 letters alone load, but 129 letters followed by ",p" are refused.
    fp.files.files["/d/lastlong.csv"] = fileOf({"p," + long129, "r," + long129});
    fp.files.files["/d/onlylong.csv"] = fileOf({long129});
    fp.files.files["/d/firstlong.csv"] = fileOf({long129 + ",p"});
    // The last counter starts at -1 because 0 is the result expected of it; starting at 0 it would
    // pass even if the callback had not run.
    int afterQuestion = 0, afterLastLong = 0, afterOnlyLong = 0, afterFirstLong = -1;
    merge(1, [&](MergeWindow &d) {
        // Yes accepts the line with four items, so all three lines are listed.
        fp.messages.expect({MsgAnswer::Yes});
        load(d, "/d/three.csv");
        afterQuestion = rows(d);
        load(d, "/d/lastlong.csv");
        afterLastLong = rows(d);
        load(d, "/d/onlylong.csv");
        afterOnlyLong = rows(d);
        fp.messages.expect({MsgAnswer::Abort});
        load(d, "/d/firstlong.csv");
        afterFirstLong = rows(d);
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    EXPECT_EQ(afterQuestion, 3);
    EXPECT_EQ(afterLastLong, 2);
    EXPECT_EQ(afterOnlyLong, 1);
    EXPECT_EQ(afterFirstLong, 0);
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.messages.shown[0].text.rfind("   2 行目の項目の個数が違います。", 0), 0u);
    EXPECT_NE(fp.messages.shown[0].text.find("先頭行は 3 項目です。指定行は 4 項目です。"),
              std::string::npos);
    EXPECT_EQ(
        fp.messages.shown[1].text.rfind("   0 行目の，1 項目の文字数が１２８文字以上です。", 0),
        0u);
    // The failed load left nothing to merge.
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a,b", "1,2"}));
    // The save button was pressed with an empty list. That still marks the document as changed,
    // although no line was added.
    EXPECT_TRUE(changed());
}

TEST_F(MergeTest, AnotherItemCountThanTheHeaderAsksFirst)
{
    open({"a,b", "1,2"});
    fp.files.files["/d/three.csv"] = fileOf({"x,y,z", "1,2,3"});
    fp.files.files["/d/two.csv"] = fileOf({"p,q"});
    bool openAfterNo = false;
    std::vector<std::string> afterNo;
    merge(1, [&](MergeWindow &d) {
        // Both lines have three items, so the file agrees with itself and loads without a
        // question. The comparison with the document's header waits for the save button.
        load(d, "/d/three.csv");
        fp.messages.expect({MsgAnswer::No});
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
        // After No the window stays open with the file still loaded, so the other button can be
        // tried without loading again.
        openAfterNo = d.isVisible();
        afterNo = st().documentLines.toStrings();
        fp.messages.expect({MsgAnswer::Yes});
        QTest::mouseClick(button(d, "BtnPrevSave"), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(afterNo, (std::vector<std::string>{"a,b", "1,2"}));
    const std::string question = "   結合するファイルの項目の個数が違います。\n\r"
                                 "   先頭行は 2 項目です。結合するファイルは 3 項目です。\n\r"
                                 "   結合しますか。           ";
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.messages.shown[0].text, question);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    // はい inserts the whole file, its first line too.
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a,b", "x,y,z", "1,2,3", "1,2"}));

    // The same count as the header goes in without a word.
    fp.messages.clear();
    merge(0, [&](MergeWindow &d) {
        load(d, "/d/two.csv");
        QTest::mouseClick(button(d, "BtnPrevSave"), Qt::LeftButton);
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st().documentLines.size(), 5u);
    EXPECT_EQ(st().documentLines[0], "p,q");
}

TEST_F(MergeTest, MissingUnreadableAndRefusedFiles)
{
    open({"a", "b"});
    fp.files.files["/d/good.csv"] = fileOf({"x", "y"});
    fp.files.openErrors["/d/folder"] = "Is a directory";
    // The literal is split because E is a hex digit and would be drawn into the \x7f escape; the
    // length 7 covers the byte before the letters, the three letters and the three bytes behind
    // them.
    std::string binary("\x7f"
                       "ELF\x02\x01\x01",
                       7);
    binary += std::string(300, '\x01'); // no line end within 255 bytes
    fp.files.files["/d/prog"] = binary;
    std::string tooLong;
    // 10001 lines are one more than a file may have.
    for (int i = 0; i < 10001; ++i)
        tooLong += "x\r\n";
    fp.files.files["/d/10001.csv"] = tooLong;

    int afterMissing = -1, afterFolder = -1, afterBinary = -1, afterTooLong = -1;
    merge(0, [&](MergeWindow &d) {
        load(d, "/d/good.csv");
        fp.messages.expect({MsgAnswer::Abort});
        load(d, "/d/nothing.csv");
        afterMissing = rows(d);
        fp.messages.expect({MsgAnswer::Abort});
        load(d, "/d/folder");
        afterFolder = rows(d);
        // good.csv is loaded again before a refused file so that the list has two rows to lose; a
        // count of 0 afterwards then proves that the failed load emptied it.
        load(d, "/d/good.csv");
        fp.messages.expect({MsgAnswer::Abort});
        load(d, "/d/prog");
        afterBinary = rows(d);
        load(d, "/d/good.csv");
        fp.messages.expect({MsgAnswer::Abort});
        load(d, "/d/10001.csv");
        afterTooLong = rows(d);
        // Cancelled dialog: nothing happens.
        fp.dialogs.openAnswers.push_back(std::nullopt);
        QTest::mouseClick(button(d, "BtnFileOpen"), Qt::LeftButton);
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(afterMissing, 2); // the list keeps what it showed
    // A missing file is turned away before the old list is given up, while a folder that cannot be
    // read and content that is refused both leave the list empty. The main window differs here: it
    // keeps its document when a file cannot be read.
    EXPECT_EQ(afterFolder, 0);
    EXPECT_EQ(afterBinary, 0);
    EXPECT_EQ(afterTooLong, 0);
    EXPECT_EQ(
        fp.messages.texts(),
        (std::vector<std::string>{texts::kFileMissing,
                                  "   /d/folder を読み込めません。\n\r   Is a directory           ",
                                  texts::kInputLineTooLong, texts::kInputLineCountFull}));
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a", "b"}));
    // Leaving by BtnCancel sets no change mark, whatever was loaded before.
    EXPECT_FALSE(changed());
    EXPECT_EQ(lastRow(), 0);
    EXPECT_EQ(st().documentPath, "/d/doc.csv");
}

TEST_F(MergeTest, MoreThan10000LinesCloseTheWindowWithNothingChanged)
{
    // The other file's header is not the document's: all its lines are merged.
    const auto headed = [](int n) {
        std::vector<std::string> v = numbered(n);
        // numbered() starts with "0", as the document does. Left alone, the equal first lines
        // would raise the question about leaving out the header, and the count could end one
        // lower.
        v[0] = "H";
        return v;
    };
    for (bool before : {true, false}) {
        fp.messages.clear();
        open(numbered(9000));
        fp.files.files["/d/1001.csv"] = fileOf(headed(1001));
        bool closed = false;
        merge(17, [&](MergeWindow &d) {
            load(d, "/d/1001.csv");
            // 9000 and 1001 lines make 10001, one too many. The box appears on the save button,
            // not on the load, since the file alone is within the limit.
            fp.messages.expect({MsgAnswer::Abort});
            QTest::mouseClick(button(d, before ? "BtnPrevSave" : "BtnNextSave"), Qt::LeftButton);
            // Unlike a No to the item count question, this refusal closes the window.
            closed = !d.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{texts::kLineCountFull});
        EXPECT_EQ(st().documentLines.size(), 9000u);
        EXPECT_FALSE(changed());
        EXPECT_EQ(lastRow(), 17);
        EXPECT_EQ(w->selectedLine(), 17);
    }
    // 1000 lines fit.
    fp.files.files["/d/1000.csv"] = fileOf(headed(1000));
    // The refused merge left the document at 9000 lines, so 1000 more reach exactly 10000, which
    // is still allowed.
    merge(17, [&](MergeWindow &d) {
        load(d, "/d/1000.csv");
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    EXPECT_EQ(st().documentLines.size(), 10000u);
}

// The other file is read by the same rules as the document: LF lines, and the question
// about another encoding.
TEST_F(MergeTest, TheOtherFileReadsLikeTheDocument)
{
    open({"a,b", "1,2"});
    fp.files.files["/d/lf.csv"] = "x,y\n3,4\n";
    fp.files.files["/d/utf8.csv"] = "\xe5\x95\x86,y\n";
    int lfRows = -1, declinedRows = -1;
    merge(1, [&](MergeWindow &d) {
        // No to the encoding question leaves the list empty, and the same window can then load
        // another file.
        fp.messages.expect({MsgAnswer::No});
        load(d, "/d/utf8.csv");
        declinedRows = rows(d);
        load(d, "/d/lf.csv");
        lfRows = rows(d);
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    EXPECT_EQ(declinedRows, 0);
    EXPECT_EQ(lfRows, 2);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_NE(fp.messages.shown[0].text.find("UTF-8"), std::string::npos);
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a,b", "1,2", "x,y", "3,4"}));
    // They take the document's line ends.
    fp.dialogs.saveAnswers.push_back("/d/doc.csv");
    action("MenuOverWriteSave")->trigger();
    EXPECT_EQ(fp.files.files["/d/doc.csv"], "a,b\r\n1,2\r\nx,y\r\n3,4\r\n");
}

TEST_F(MergeTest, SaveWithoutALoadOnlyMarksTheDocumentChanged)
{
    open({"a", "b", "c"});
    fp.files.files["/d/other.csv"] = fileOf({"x"});
    // With nothing loaded the button still closes the window and counts as a save, so the change
    // mark is set while the lines and the current row stay.
    merge(1, [&](MergeWindow &d) { QTest::mouseClick(button(d, "BtnPrevSave"), Qt::LeftButton); });
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(changed());
    EXPECT_EQ(lastRow(), 1);

    // A file loaded in an earlier opening is gone at the next one.
    merge(1, [&](MergeWindow &d) {
        load(d, "/d/other.csv");
        QTest::mouseClick(button(d, "BtnCancel"), Qt::LeftButton);
    });
    int listed = -1;
    merge(1, [&](MergeWindow &d) {
        listed = rows(d);
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MergeTest, WithNoSelectedLineTheFileGoesToTheStart)
{
    open({"a", "b"});
    fp.files.files["/d/other.csv"] = fileOf({"H", "x"});
    // merge() would select a line first, so this test queues the callback and triggers the command
    // itself.
    list()->clearSelection();
    fp.modal.then([&](QDialog &d) {
        auto &m = static_cast<MergeWindow &>(d);
        load(m, "/d/other.csv");
        QTest::mouseClick(button(m, "BtnNextSave"), Qt::LeftButton);
    });
    action("MenuInport")->trigger();
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"H", "x", "a", "b"}));
    EXPECT_EQ(lastRow(), 0);
    EXPECT_EQ(w->selectedLine(), 0);
}

TEST_F(MergeTest, EnterDoesNothingAndEscAsksFirst)
{
    open({"a", "b"});
    st().confirmClosing = true;
    bool afterNo = false;
    merge(1, [&](MergeWindow &d) {
        // Enter does nothing of its own.
        QTest::keyClick(button(d, "BtnPrevSave"), Qt::Key_Return);
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(list(d), Qt::Key_Escape);
        afterNo = d.isVisible();
        // Esc is tried from the list and from a button; with confirmClosing on it asks each time,
        // and only Yes closes the window.
        fp.messages.expect({MsgAnswer::Yes});
        QTest::keyClick(button(d, "BtnNextSave"), Qt::Key_Escape);
    });
    EXPECT_TRUE(afterNo);
    // Both boxes come from Esc, so Enter on the button neither merged nor asked anything.
    EXPECT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_FALSE(changed());
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(fp.modal.shownTitles.back(), "Celdo (並順結合)");
}

} // namespace

namespace {

TEST_F(MergeTest, AnUndoneMergeNoLongerAsksAboutItsBytesARedoDoes)
{
    using namespace std::string_literals;
    fp.files.files["/d/nul.csv"] = "x,y\r\n3,4\0tail\r\n"s;
    fp.files.files["/d/clean.csv"] = fileOf({"p,q"});
    const auto overwrite = [&](std::initializer_list<MsgAnswer> answers) {
        // Everything recorded is cleared before each save, so the checks behind a call see only
        // the boxes and writes of that one save.
        fp.messages.clear();
        fp.messages.expect(answers);
        fp.files.written.clear();
        fp.dialogs.saveAnswers.push_back("/d/doc.csv");
        action("MenuOverWriteSave")->trigger();
    };
    open({"a,b", "1,2"});
    merge(1, [&](MergeWindow &d) {
        load(d, "/d/nul.csv");
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    merge(0, [&](MergeWindow &d) {
        load(d, "/d/clean.csv");
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    // The later, clean merge leaves the earlier one in effect.
    overwrite({MsgAnswer::No});
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{mergedDropQuestion("/d/nul.csv")});
    // This takes back only the clean merge. The lines of nul.csv are still in the document, and so
    // is the question about them.
    action("MenuUndo")->trigger();
    overwrite({MsgAnswer::No});
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{mergedDropQuestion("/d/nul.csv")});

    // The second undo removes the lines whose bytes were dropped, and the question goes with them:
    // the next save writes without asking.
    action("MenuUndo")->trigger();
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"a,b", "1,2"}));
    overwrite({});
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(fp.files.written, std::vector<std::string>{"/d/doc.csv"});

    // Redo brings back the lines together with their question, even though the document was saved
    // in between.
    action("MenuRedo")->trigger();
    overwrite({MsgAnswer::Yes});
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{mergedDropQuestion("/d/nul.csv")});
    EXPECT_EQ(fp.files.written, std::vector<std::string>{"/d/doc.csv"});
    // Saved: the file holds the merged lines as they are.
    overwrite({});
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(MergeTest, TheSameHeaderLineIsLeftOutWhenTheUserSaysSo)
{
    struct {
        MsgAnswer answer;
        std::vector<std::string> expected;
    } cases[] = {
        {MsgAnswer::Yes, {"id,name", "1,a", "2,b", "3,c"}},
        {MsgAnswer::No, {"id,name", "1,a", "id,name", "2,b", "3,c"}},
    };
    // Yes leaves out the first line of the merged file, so two of its three lines are added; No
    // inserts all three and the header appears twice.
    for (const auto &c : cases) {
        open({"id,name", "1,a"});
        fp.files.files["/d/month.csv"] = fileOf({"id,name", "2,b", "3,c"});
        fp.messages.clear();
        fp.messages.expect({c.answer});
        std::string shown;
        merge(1, [&](MergeWindow &d) {
            load(d, "/d/month.csv");
            shown = d.findChild<QLabel *>("LabelFile")->text().toStdString();
            QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
        });
        EXPECT_EQ(fp.messages.texts(),
                  std::vector<std::string>{
                      "    先頭行が同じです。先頭行を除いて追加しますか。           "});
        EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(st().documentLines, c.expected);
        // The label gives the file name without its folder and counts the header too. It was read
        // before the save button, so the answer about the header does not affect it.
        EXPECT_EQ(shown, "month.csv : 3 行");
    }
    // A first line that differs by one byte is merged without a question.
    open({"id,name", "1,a"});
    // The difference is the blank at the end of the line. The item count is still two, so the
    // question about the count does not come up either.
    fp.files.files["/d/other.csv"] = fileOf({"id,name ", "2,b"});
    fp.messages.clear();
    merge(1, [&](MergeWindow &d) {
        load(d, "/d/other.csv");
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(st().documentLines, (std::vector<std::string>{"id,name", "1,a", "id,name ", "2,b"}));
}

} // namespace

namespace {

TEST_F(MergeTest, LinesMergedBehindALastLineWithoutALineEndGiveItOne)
{
    const auto overwrite = [&] {
        fp.dialogs.saveAnswers.push_back("/d/doc.csv");
        action("MenuOverWriteSave")->trigger();
    };
    // The bytes are written out because the last line has to lack its line end, which fileOf would
    // add.
    openFresh("/d/doc.csv", "a,b\r\n1,2");
    fp.files.files["/d/more.csv"] = fileOf({"x,y", "3,4"});
    merge(1, [&](MergeWindow &d) {
        load(d, "/d/more.csv");
        QTest::mouseClick(button(d, "BtnNextSave"), Qt::LeftButton);
    });
    overwrite();
    // "1,2" needs the added line end, or "x,y" would run on in the same line of the file.
    EXPECT_EQ(fp.files.files["/d/doc.csv"], "a,b\r\n1,2\r\nx,y\r\n3,4\r\n");
    // Undone, the old last line is last again, but the file has its line end now.
    action("MenuUndo")->trigger();
    overwrite();
    EXPECT_EQ(fp.files.files["/d/doc.csv"], "a,b\r\n1,2\r\n");
}

} // namespace
