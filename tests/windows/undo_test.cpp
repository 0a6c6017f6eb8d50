// Undo and redo of the document's changes, made through the real windows and taken back
// through the main window's commands and keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/program_windows.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/document_fixture.h"
#include "support/failing_allocations.h"
#include "ui/byte_line_edit.h"

namespace {

using Lines = std::vector<std::string>;

// ED40 and FA5C are one character to a widget; FF is no CP932 byte, 81 a lead byte alone.
const Lines kDoc{"A,B,C", "1,2,3", "\xed\x40,\xfa\x5c,\xff\x81", "4,5,6"};

void click(QWidget &w, const char *name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

struct UndoTest : DocumentFixture {
    std::unique_ptr<ProgramWindows> windows;

    void startWithWindows()
    {
        start();
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        w->setWindows(windows->set());
    }
    // The command given as the user gives it, by its key on the view that has the focus.
    // The main window is active again, as it is once a window it opened has closed.
    void key(Qt::Key k)
    {
        QApplication::setActiveWindow(w.get());
        QWidget *view = gridView()->isHidden() ? static_cast<QWidget *>(list()) : gridView();
        view->setFocus();
        QTest::keyClick(view, k, Qt::ControlModifier);
    }
    std::string lines() const { return hex(fileOf(w->state().documentLines.toStrings())); }
    // Every cell of the grid, so that a refill shows as what it drew.
    std::vector<std::string> gridCells() const
    {
        std::vector<std::string> cells;
        const GridModel &m = gridView()->gridModel();
        for (int r = 0; r < m.gridRowCount(); ++r)
            for (int c = 0; c < m.gridColumnCount(); ++c)
                cells.push_back(m.cell(r, c));
        return cells;
    }
    std::string caption() const { return w->windowTitle().toStdString(); }
};

TEST_F(UndoTest, EveryKindOfChangeIsTakenBackAndDoneAgain)
{
    fp.files.files["/d/other.csv"] = fileOf({"x,y,z", "7,8,9"});
    // The window that changes the document, what the user does there, the line selected
    // and the view shown when it was opened, and the document it leaves.
    const struct {
        const char *what;
        const char *command;
        int row;
        bool grid;
        std::function<void(QDialog &)> script;
        Lines after;
    } cases[] = {
        {"record",
         "MenuEdit",
         1,
         false,
         [](QDialog &d) {
             ByteLineEdit *e = child<ByteLineEdit>(d, "Edit02");
             e->setFocus();
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("9"));
             click(d, "BtnSave");
         },
         {"A,B,C", "1,9,3", kDoc[2], "4,5,6"}},
        {"line order",
         "MenuItemSet",
         3,
         true,
         [](QDialog &d) {
             click(d, "BtnUp");
             click(d, "BtnSave");
         },
         {"A,B,C", "1,2,3", "4,5,6", kDoc[2]}},
        {"item settings",
         "MenuExchange",
         0,
         false,
         [](QDialog &d) {
             QListView *l = child<QListView>(d, "ListBox1");
             l->setCurrentIndex(l->model()->index(2, 0));
             click(d, "BtnUp");
             click(d, "BtnSave");
         },
         {"A,C,B", "1,3,2", "\xed\x40,\xff\x81,\xfa\x5c", "4,6,5"}},
        {"merge",
         "MenuInport",
         1,
         true,
         [this](QDialog &d) {
             fp.dialogs.openAnswers.push_back("/d/other.csv");
             click(d, "BtnFileOpen");
             click(d, "BtnNextSave");
         },
         {"A,B,C", "1,2,3", "x,y,z", "7,8,9", kDoc[2], "4,5,6"}},
        {"quotes",
         "MenuConvert",
         2,
         false,
         [](QDialog &d) { click(d, "BtnQuatationAddSave"); },
         {"\"A\",\"B\",\"C\"", "\"1\",\"2\",\"3\"", "\"\xed\x40\",\"\xfa\x5c\",\"\xff\x81\"",
          "\"4\",\"5\",\"6\""}},
    };
    startWithWindows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left its change in the document, unsaved.
        fp.messages.clear();
        if (w->isModified())
            fp.messages.expect({MsgAnswer::No});
        open("/d/a.csv", fileOf(kDoc));
        fp.messages.clear();
        const std::string clean = caption();
        EXPECT_FALSE(action("MenuUndo")->isEnabled());
        switchView(); // the grid filled
        if (!c.grid)
            switchView();
        w->selectLine(c.row);
        gridView()->setCurrentGridRow(c.row + 1);
        const std::vector<std::string> gridBefore = gridCells();

        fp.modal.then(c.script);
        action(c.command)->trigger();
        ASSERT_EQ(w->state().documentLines, c.after);
        const int rowAfter = w->selectedLine();
        const std::vector<std::string> gridAfter = gridCells();
        EXPECT_TRUE(w->isModified());
        EXPECT_TRUE(action("MenuUndo")->isEnabled());
        EXPECT_FALSE(action("MenuRedo")->isEnabled());

        // Back to the view the change began in, when the user has since gone to the other.
        switchView();
        key(Qt::Key_Z);
        EXPECT_EQ(lines(), hex(fileOf(kDoc)));
        EXPECT_EQ(list()->model()->rowCount(), 4);
        EXPECT_EQ(gridCells(), gridBefore);
        EXPECT_EQ(w->selectedLine(), c.row);
        EXPECT_EQ(gridView()->currentGridRow(), c.row + 1);
        EXPECT_EQ(gridView()->isHidden(), !c.grid);
        EXPECT_FALSE(w->isModified());
        EXPECT_EQ(caption(), clean);
        EXPECT_FALSE(action("MenuUndo")->isEnabled());
        EXPECT_TRUE(action("MenuRedo")->isEnabled());

        key(Qt::Key_Y);
        EXPECT_EQ(lines(), hex(fileOf(c.after)));
        EXPECT_EQ(gridCells(), gridAfter);
        EXPECT_EQ(w->selectedLine(), rowAfter);
        EXPECT_TRUE(w->isModified());
        EXPECT_FALSE(action("MenuRedo")->isEnabled());
        EXPECT_TRUE(fp.messages.shown.empty());
    }
}

TEST_F(UndoTest, EachRecordSavedInOneOpeningIsAStepOfItsOwn)
{
    startWithWindows();
    open("/d/a.csv", fileOf(kDoc));
    const auto retype = [](QDialog &d, const char *field, const char *text) {
        ByteLineEdit *e = child<ByteLineEdit>(d, field);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
    };
    w->selectLine(1);
    fp.modal.then([&](QDialog &d) {
        retype(d, "Edit01", "X");
        fp.messages.expect({MsgAnswer::Yes}); // save before the move
        click(d, "BtnNext");
        click(d, "BtnNext");
        retype(d, "Edit03", "Z");
        click(d, "BtnSave");
    });
    action("MenuEdit")->trigger();
    ASSERT_EQ(w->state().documentLines, (Lines{"A,B,C", "X,2,3", kDoc[2], "4,5,Z"}));
    EXPECT_EQ(w->selectedLine(), 3);

    action("MenuUndo")->trigger();
    EXPECT_EQ(w->state().documentLines, (Lines{"A,B,C", "X,2,3", kDoc[2], "4,5,6"}));
    EXPECT_EQ(w->selectedLine(), 3);
    EXPECT_TRUE(w->isModified());
    action("MenuUndo")->trigger();
    EXPECT_EQ(lines(), hex(fileOf(kDoc)));
    EXPECT_EQ(w->selectedLine(), 1);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
}

TEST_F(UndoTest, StepByStepBackToTheLoadAndTheSavedPoint)
{
    startWithWindows();
    open("/d/a.csv", fileOf(kDoc));
    const std::string clean = caption();
    const auto convert = [&](const char *button) {
        fp.modal.then([button](QDialog &d) { click(d, button); });
        action("MenuConvert")->trigger();
    };
    convert("BtnQuatationAddSave");
    const Lines quoted = w->state().documentLines.toStrings();
    // Saved over its own file: this is what the file holds.
    fp.dialogs.saveAnswers.push_back("/d/a.csv");
    action("MenuOverWriteSave")->trigger();
    ASSERT_FALSE(w->isModified());
    convert("BtnQuatationDelSave");
    EXPECT_TRUE(w->isModified());

    action("MenuUndo")->trigger();
    EXPECT_EQ(w->state().documentLines, quoted);
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(caption(), clean);
    // One step further back the document differs from its file again.
    action("MenuUndo")->trigger();
    EXPECT_EQ(lines(), hex(fileOf(kDoc)));
    EXPECT_TRUE(w->isModified());
    EXPECT_NE(caption(), clean);
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    // Nothing before the load: the key does nothing.
    key(Qt::Key_Z);
    EXPECT_EQ(lines(), hex(fileOf(kDoc)));
    action("MenuRedo")->trigger();
    EXPECT_FALSE(w->isModified());

    // Saved under another name that is its own file: the file holds this step, and
    // undo leads away from it.
    convert("BtnQuatationDelSave");
    fp.dialogs.saveAnswers.push_back("/d/a.csv");
    action("MenuAnotherSave")->trigger();
    ASSERT_FALSE(w->isModified());
    action("MenuUndo")->trigger();
    EXPECT_EQ(w->state().documentLines, quoted);
    EXPECT_TRUE(w->isModified());
    action("MenuRedo")->trigger();
    EXPECT_FALSE(w->isModified());
    action("MenuUndo")->trigger();

    // A new change after an undo drops the steps that could have been redone.
    action("MenuUndo")->trigger();
    convert("BtnQuatationAddSave");
    EXPECT_FALSE(action("MenuRedo")->isEnabled());
    EXPECT_EQ(w->state().documentLines, quoted);

    // A load starts a fresh history, whatever the one before held.
    fp.messages.expect({MsgAnswer::No}); // the unsaved changes of a.csv are given up
    open("/d/b.csv", "p,q\r\n");
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    EXPECT_FALSE(action("MenuRedo")->isEnabled());
    key(Qt::Key_Z);
    EXPECT_EQ(w->state().documentLines, (Lines{"p,q"}));
    EXPECT_FALSE(w->isModified());
}

} // namespace

namespace {

TEST_F(UndoTest, ADocumentThatIsAgainWhatWasSavedIsNotChanged)
{
    startWithWindows();
    open("/d/a.csv", fileOf(kDoc));
    const auto retypeFirst = [this](const char *text) {
        fp.modal.then([text](QDialog &d) {
            ByteLineEdit *e = child<ByteLineEdit>(d, "Edit01");
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(text));
            click(d, "BtnSave");
        });
        w->selectLine(1);
        action("MenuEdit")->trigger();
    };
    const auto convert = [this](const char *button) {
        fp.modal.then([button](QDialog &d) { click(d, button); });
        action("MenuConvert")->trigger();
    };
    const auto marked = [this] { return caption().find(" *") != std::string::npos; };

    // An edit 1 to 9, then 9 to 1: two steps, and the lines are the saved ones again.
    retypeFirst("9");
    EXPECT_TRUE(w->isModified());
    EXPECT_TRUE(marked());
    retypeFirst("1");
    EXPECT_EQ(lines(), hex(fileOf(kDoc)));
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(marked()) << caption();
    EXPECT_TRUE(action("MenuUndo")->isEnabled());

    // Quotes added, then removed.
    convert("BtnQuatationAddSave");
    EXPECT_TRUE(marked());
    convert("BtnQuatationDelSave");
    EXPECT_EQ(lines(), hex(fileOf(kDoc)));
    EXPECT_FALSE(marked()) << caption();
    // One step back is the quoted document: changed; one more is the saved lines again.
    action("MenuUndo")->trigger();
    EXPECT_TRUE(marked());
    action("MenuUndo")->trigger();
    EXPECT_FALSE(marked());

    // Nothing is asked at the end: an unexpected box would fail the test.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(UndoTest, AChangeWhoseMemoryCannotBeHadIsRefusedAndTheDocumentStays)
{
    startWithWindows();
    Lines doc{"A,B,C"};
    for (int i = 0; i < 3000; ++i)
        doc.push_back(
            std::to_string(i)
            + ",bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb,c");
    open("/d/a.csv", fileOf(doc));
    // The conversion's new lines need one block of about 250 KB: no such allocation succeeds.
    fp.messages.expect({MsgAnswer::Abort});
    fp.modal.then([](QDialog &d) {
        const failing_allocations::Scope failing(std::size_t{200} * 1024, true);
        click(d, "BtnQuatationAddSave");
    });
    action("MenuConvert")->trigger();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.messages.shown[0].text,
              "   メモリが足りないため実行できませんでした。文書は変わっていません。           ");
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::Abort);
    EXPECT_EQ(w->state().documentLines, doc);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());
    // With its memory the same command works.
    fp.modal.then([](QDialog &d) { click(d, "BtnQuatationAddSave"); });
    action("MenuConvert")->trigger();
    EXPECT_EQ(std::string(w->state().documentLines[0]), "\"A\",\"B\",\"C\"");
}

TEST_F(UndoTest, ARecordWhoseStepCannotGetItsMemoryIsNotWritten)
{
    startWithWindows();
    Lines doc{"A,B,C"};
    for (int i = 0; i < 3000; ++i)
        doc.push_back(std::to_string(i) + ",b,c");
    open("/d/a.csv", fileOf(doc));
    w->selectLine(1);
    // The document's line index (3001 views, about 48 KB) cannot be copied for the change.
    bool openAfter = false;
    std::string typed;
    fp.modal.then([&](QDialog &d) {
        ByteLineEdit *e = child<ByteLineEdit>(d, "Edit01");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("X"));
        fp.messages.expect({MsgAnswer::Abort});
        {
            const failing_allocations::Scope failing(std::size_t{40} * 1024, true);
            click(d, "BtnSave");
        }
        openAfter = d.isVisible();
        typed = e->bytes();
        // Closed without the save; then saved with its memory.
        fp.messages.expect({MsgAnswer::No});
        click(d, "BtnCancel");
    });
    action("MenuEdit")->trigger();
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.messages.shown[0].text,
              "   メモリが足りないため実行できませんでした。文書は変わっていません。           ");
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(typed, "X");
    EXPECT_EQ(w->state().documentLines, doc);
    EXPECT_FALSE(w->isModified());
    EXPECT_FALSE(action("MenuUndo")->isEnabled());

    fp.modal.then([&](QDialog &d) {
        ByteLineEdit *e = child<ByteLineEdit>(d, "Edit01");
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("X"));
        click(d, "BtnSave");
    });
    action("MenuEdit")->trigger();
    EXPECT_EQ(std::string(w->state().documentLines[1]), "X,b,c");
    EXPECT_TRUE(w->isModified());
    EXPECT_TRUE(action("MenuUndo")->isEnabled());
}

} // namespace
