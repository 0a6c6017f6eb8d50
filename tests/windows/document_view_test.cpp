// What the main window keeps of a load beside the lines: the bytes the document could not
// hold (asked about before an overwrite), the list's rows as the file holds them, and the
// grid's column 0 sized by hand like any other column.
#include <optional>
#include <set>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "support/document_fixture.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"

namespace {

using namespace std::string_literals;

struct DocumentViewTest : DocumentFixture {
    void overwrite()
    {
        fp.dialogs.saveAnswers.push_back(w->state().documentPath);
        action("MenuOverWriteSave")->trigger();
    }
};

TEST_F(DocumentViewTest, OverwriteOfAFileWithDroppedBytesAsksFirst)
{
    const std::string bytes = "a,b\r\n1,2\0tail\r\n\x1a"
                              "more"s;
    open("/d/bin.csv", bytes);
    ASSERT_EQ(w->state().documentLines, (std::vector<std::string>{"a,b", "1,2"}));

    // いいえ: the file stays as it is.
    fp.messages.expect({MsgAnswer::No});
    overwrite();
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kDropBytesQuestion);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_TRUE(fp.files.written.empty());
    EXPECT_EQ(fp.files.files["/d/bin.csv"], bytes);

    // A new name loses nothing of the old file: no question.
    fp.messages.clear();
    fp.dialogs.saveAnswers.push_back("/d/copy.csv");
    action("MenuAnotherSave")->trigger();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(fp.files.files["/d/copy.csv"], "a,b\r\n1,2\r\n");

    // はい: written; the file then holds the document and is not asked about again.
    fp.messages.expect({MsgAnswer::Yes});
    overwrite();
    EXPECT_EQ(fp.files.files["/d/bin.csv"], "a,b\r\n1,2\r\n");
    fp.messages.clear();
    overwrite();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(fp.files.written.size(), 3u);
}

// 別名保存 asks before bytes are lost as the overwrite does: onto the document's own file the
// question about the bytes its lines do not hold, onto another file that exists whether to
// replace it; a new name asks nothing.
TEST_F(DocumentViewTest, SaveUnderAnotherNameAsksBeforeBytesAreLost)
{
    const std::string bytes = "m,1\0tail\r\n"s;
    open("/d/bin.csv", bytes);
    const std::string other = "keep,me\r\n";
    fp.files.files["/d/other.csv"] = other;
    const std::string replace =
        "    /d/other.csv は既に存在します。\n\r    置き換えますか。           ";
    const struct {
        const char *path;
        std::optional<MsgAnswer> answer;
        std::string question;
        MsgButtons buttons;
        std::string after; // the file's bytes afterwards
    } cases[] = {
        {"/d/bin.csv", MsgAnswer::No, texts::kDropBytesQuestion, MsgButtons::YesNoDefaultNo, bytes},
        {"/d/other.csv", MsgAnswer::No, replace, MsgButtons::YesNo, other},
        {"/d/other.csv", MsgAnswer::Yes, replace, MsgButtons::YesNo, "m,1\r\n"},
        {"/d/new.csv", std::nullopt, "", MsgButtons::Ok, "m,1\r\n"},
        {"/d/bin.csv", MsgAnswer::Yes, texts::kDropBytesQuestion, MsgButtons::YesNoDefaultNo,
         "m,1\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        fp.messages.clear();
        if (c.answer)
            fp.messages.expect({*c.answer});
        fp.dialogs.saveAnswers.push_back(c.path);
        action("MenuAnotherSave")->trigger();
        if (c.answer) {
            ASSERT_EQ(fp.messages.shown.size(), 1u);
            EXPECT_EQ(fp.messages.shown[0].text, c.question);
            EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
            EXPECT_EQ(fp.messages.shown[0].buttons, c.buttons);
        } else {
            EXPECT_TRUE(fp.messages.shown.empty());
        }
        EXPECT_EQ(fp.files.files[c.path], c.after);
    }
    // The own file written, it holds the document: the overwrite asks nothing more.
    fp.messages.clear();
    overwrite();
    EXPECT_TRUE(fp.messages.shown.empty());
}

TEST_F(DocumentViewTest, AFileWithNothingDroppedIsOverwrittenWithoutAQuestion)
{
    open("/d/dropped.csv", "a\0b\r\n"s);
    // The next document is a different file: what was dropped from the last one is no
    // reason to ask.
    open("/d/a.csv", "a,b\r\n1,2\r\n\x1a");
    overwrite();
    EXPECT_TRUE(fp.messages.shown.empty());
    EXPECT_EQ(fp.files.written, (std::vector<std::string>{"/d/a.csv"}));
}

TEST_F(DocumentViewTest, AListLineWithBareLineFeedsShowsWholeOnOneRow)
{
    open("/d/lf.csv", "a\nb\nc,d\r\n");
    const QModelIndex row = list()->model()->index(0, 0);
    const QString shown = row.data(Qt::DisplayRole).toString();
    EXPECT_EQ(shown, QString::fromUtf8("a↵b↵c,d"));
    EXPECT_EQ(list()->sizeHintForIndex(row).height(), 18);
    // The document keeps its bytes.
    EXPECT_EQ(w->state().documentLines, (std::vector<std::string>{"a\nb\nc,d"}));
}

// The list draws a row again without laying it out while its stamp stays: a stamp must change
// exactly when the row's bytes do, whether a save or a load put them there.
TEST_F(DocumentViewTest, AListRowKeepsItsStampUntilItsLineChanges)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n3,4\r\n");
    auto stamps = [this] {
        std::vector<qulonglong> s;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            s.push_back(
                list()->model()->index(r, 0).data(LineListModel::LineStampRole).toULongLong());
        return s;
    };
    const std::vector<qulonglong> loaded = stamps();
    ASSERT_EQ(loaded.size(), 3u);

    w->state().documentLines[1] = "9,9";
    w->refillList();
    const std::vector<qulonglong> saved = stamps();
    EXPECT_EQ(saved[0], loaded[0]);
    EXPECT_NE(saved[1], loaded[1]);
    EXPECT_EQ(saved[2], loaded[2]);

    // Another file: the same bytes at a place keep the row's stamp, a new row gets its own.
    open("/d/b.csv", "a,b\r\n9,9\r\n3,5\r\n5,6\r\n");
    const std::vector<qulonglong> other = stamps();
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(other[0], saved[0]);
    EXPECT_EQ(other[1], saved[1]);
    EXPECT_NE(other[2], saved[2]);
    EXPECT_NE(other[3], other[2]);
    EXPECT_EQ(std::set<qulonglong>(other.begin(), other.end()).size(), 4u);
}

// A refill with as many lines keeps the rows and tells the view which of them show other
// bytes; the list draws the new line and leaves nothing selected until a line is chosen.
TEST_F(DocumentViewTest, ARefillOfAsManyLinesRedrawsTheChangedRowsAndDropsTheSelection)
{
    open("/d/a.csv", "a,b\r\n1,2\r\n3,4\r\n5,6\r\n");
    w->selectLine(2);
    QAbstractItemModel *model = list()->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    w->state().documentLines[1] = "7,7";
    w->state().documentLines[2] = "8,8";
    w->refillList();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 2);
    EXPECT_EQ(model->index(2, 0).data().toString(), QStringLiteral("8,8"));
    EXPECT_TRUE(list()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(list()->currentIndex().isValid());

    // Another count of lines is a new list.
    w->state().documentLines.push_back("9,9");
    w->refillList();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model->rowCount(), 5);
}

// A press, a move and a release on the vertical header, as a hand drags its edge.
void drag(QWidget *area, int fromX, int toX)
{
    const int y = 5;
    auto send = [area](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(x, y), area->mapToGlobal(QPointF(x, y)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    };
    send(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
}

TEST_F(DocumentViewTest, ColumnZeroIsResizedByDraggingAndRemembered)
{
    fp.settings.contents = "[GridSet]\nWidthSave=1\n";
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    GridView &grid = *gridView();
    QWidget *area = grid.verticalHeader()->viewport();
    ASSERT_EQ(grid.gridColumnWidth(0), 84);
    const int edge = area->width() - 1;

    // Away from the edge a press is the header's own (it selects the row).
    drag(area, 10, 60);
    EXPECT_EQ(grid.gridColumnWidth(0), 84);

    drag(area, edge, edge + 40);
    EXPECT_EQ(grid.gridColumnWidth(0), 124);
    drag(area, grid.verticalHeader()->viewport()->width() - 1, 0);
    EXPECT_EQ(grid.gridColumnWidth(0), 1); // never below the smallest column
    drag(area, area->width() - 1, 59);     // the pointer stays one pixel left of the edge
    EXPECT_EQ(grid.gridColumnWidth(0), 60);

    // Into the remembered widths at the end, and back from them at the next fill.
    w->close();
    const IniFile ini = IniFile::parse(fp.settings.contents);
    EXPECT_EQ(ini.value("ResumeColumNum", "1").value_or(""), "60,84,84");
    w.reset();
    open("/d/a.csv", "a,b\r\n1,2\r\n");
    switchView();
    EXPECT_EQ(gridView()->gridColumnWidth(0), 60);
}

} // namespace

namespace {

TEST_F(DocumentViewTest, AnUnchangedFileIsSavedBackByteForByteItsLastLineEndIncluded)
{
    for (const std::string &bytes :
         {"a,b\r\n1,2"s, "a,b\n1,2"s, "a,b\r\n1,2\r\n"s, "a,b\n1,\n"s, "only"s, "a\nb\r\n1"s}) {
        SCOPED_TRACE(hex(bytes));
        open("/d/doc.csv", bytes);
        fp.files.written.clear();
        overwrite();
        EXPECT_EQ(fp.files.written, std::vector<std::string>{"/d/doc.csv"});
        EXPECT_EQ(fp.files.files["/d/doc.csv"], bytes);
        // Another name gets the same bytes (a new file: one that exists is asked about).
        fp.files.files.erase("/d/copy.csv");
        fp.dialogs.saveAnswers.push_back("/d/copy.csv");
        action("MenuAnotherSave")->trigger();
        EXPECT_EQ(fp.files.files["/d/copy.csv"], bytes);
    }
}

} // namespace
