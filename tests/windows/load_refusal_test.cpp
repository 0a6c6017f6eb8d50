// Every window that changes the document, held to the load check's rules: an edit that
// would leave a line the next load refuses is refused with that load's own warning, naming
// the line and item as the load names them, and the document stays as it was. Each window
// is driven through its own controls from the main window's command.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/program_windows.h"
#include "core/load_check.h"
#include "core/memory_source.h"
#include "support/document_fixture.h"
#include "support/file_bytes.h"
#include "support/message_texts.h"
#include "support/test_helpers.h"
#include "ui/byte_line_edit.h"

namespace {

using Lines = std::vector<std::string>;

// Builds the whole warning expected for an overlong item, since the test compares full texts. The
// line counts from 0 with the header as 0, while the item counts from 1: itemTooLong(1, 2) is the
// second item of the line just under the header.
std::string itemTooLong(long line, int item)
{
    return "   " + std::to_string(line) + " 行目の，" + std::to_string(item)
           + " 項目の文字数が１２８文字以上です。\n\r" + texts::kRowZeroReminder;
}

std::string tooManyItems(long line)
{
    return "   " + std::to_string(line) + " 行目の項目の数が，33 以上です。\n\r"
           + texts::kRowZeroReminder;
}

// The run of spaces at the end belongs to the compared text, and unlike the two warnings above
// this one carries no reminder after it.
std::string lineEndInside(long line)
{
    return "   " + std::to_string(line) + " 行目に改行または制御文字が含まれています。           ";
}

struct LoadRefusalTest : DocumentFixture {
    // Built on the state owned by the main window w, so it has to be dropped before w is.
    std::unique_ptr<ProgramWindows> windows;

    void addWindows(WindowSet &set) override
    {
        windows = std::make_unique<ProgramWindows>(w->state(), pf);
        set = windows->set();
    }

    static QPushButton *button(const QWidget &win, const char *name)
    {
        return child<QPushButton>(win, name);
    }
    static void click(const QWidget &win, const char *name)
    {
        QTest::mouseClick(button(win, name), Qt::LeftButton);
    }
    static ByteLineEdit *field(const QWidget &win, int k)
    {
        // The number is padded to two digits and the fields count from 1: k = 2 finds Edit02.
        return child<ByteLineEdit>(win, QString::asprintf("Edit%02d", k).toStdString().c_str());
    }
    static void type(const QWidget &win, int k, const std::string &latin1)
    {
        ByteLineEdit *e = field(win, k);
        e->setFocus();
        // Select all and Backspace empty the field first, so the typed text replaces the old item
        // instead of joining it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(latin1.c_str()));
    }
    // Runs the command named by action (or button) with line row selected; script is what the
    // user does in the window it opens.
    void command(const char *name, int row, const std::function<void(QDialog &)> &script)
    {
        w->selectLine(row);
        // The script is queued before the command is triggered, because it has to run while the
        // window that the command opens is being shown.
        fp.modal.then(script);
        // An action of that name is tried first; a name without one is clicked as a button of the
        // main window.
        if (QAction *a = child<QAction>(*w, name))
            a->trigger();
        else
            QTest::mouseClick(DocumentFixture::button(name), Qt::LeftButton);
        // A script still queued here means that the command opened no window, in which case the
        // edit was never tried.
        EXPECT_TRUE(fp.modal.scripts.empty());
    }
};

// Lets every line through the item-count question.
class YesToAll : public Messages {
public:
    MsgAnswer show(MsgKind, const std::string &, MsgButtons) override { return MsgAnswer::Yes; }
};

// The next load's verdict on the document as a save would write it.
bool nextLoadAccepts(const DocumentState &st)
{
    std::string bytes;
    for (std::string_view line : st.documentLines) {
        bytes += line;
        bytes += st.lineEnds == LineEnd::Lf ? "\n" : "\r\n";
    }
    MemorySource src(bytes);
    TextLines lines;
    YesToAll msgs;
    // Success alone is not enough. A line holding a line feed could load without complaint as two
    // lines, and only the comparison with the document's lines shows that.
    return loadCheck(src, lines, ReadingMode::ReadToEnd, msgs) == LoadOutcome::Success
           && lines == st.documentLines;
}

struct RefusalCase {
    const char *what;
    std::string file; // the document's file (none when empty)
    const char *command;
    int row;
    std::function<void(QDialog &, FakePlatform &)> edit;
    std::string warning;                   // empty: the edit is taken
    std::vector<MsgAnswer> questions = {}; // the answers to the questions before it is
    bool staysOpen = true; // after a refusal; the item settings window closes whatever its save
};

// The longest item the cases expect to be taken, and below it the shortest they expect to be
// refused.
const std::string k128(128, 'x');
const std::string k129(129, 'x');

std::vector<RefusalCase> cases()
{
    auto typed = [](int k, std::string text) {
        // The captures are copies, because the edit runs long after cases() and its arguments are
        // gone.
        return [k, text](QDialog &d, FakePlatform &) {
            LoadRefusalTest::type(d, k, text);
            LoadRefusalTest::click(d, "BtnSave");
        };
    };
    auto newFile = [](std::vector<std::string> names) {
        return [names](QDialog &d, FakePlatform &fp) {
            for (std::size_t k = 0; k < names.size(); ++k)
                LoadRefusalTest::type(d, static_cast<int>(k) + 1, names[k]);
            // The path is queued before the click, so that the save dialog finds its answer
            // waiting.
            fp.dialogs.saveAnswers.push_back("/d/new.csv");
            LoadRefusalTest::click(d, "Button2");
        };
    };
    auto merged = [](std::string otherFile) {
        return [otherFile](QDialog &d, FakePlatform &fp) {
            // Both the other file's bytes and the answer that picks it must be in place before
            // BtnFileOpen is clicked.
            fp.files.files["/d/other.csv"] = otherFile;
            fp.dialogs.openAnswers.push_back("/d/other.csv");
            LoadRefusalTest::click(d, "BtnFileOpen");
            LoadRefusalTest::click(d, "BtnNextSave");
        };
    };
    auto firstItemDown = [](QDialog &d, FakePlatform &) {
        QListView *list = child<QListView>(d, "ListBox1");
        list->setCurrentIndex(list->model()->index(0, 0));
        LoadRefusalTest::click(d, "BtnDown");
        LoadRefusalTest::click(d, "BtnSave");
    };
    const std::string doc = fileOf({"h1,h2,h3", "a,b,c"});
    // The line cases keep each item within 128 bytes so that only the line's length can refuse
    // them: 126 + 1 + 126 + 1 + 2 is 256 for the record, 127 + 1 + 128 for the header. In the item
    // settings cases the move puts the quoted item first, and its open quote takes in the comma
    // and the item after it: 1 + 100 + 1 + 100 is 202 bytes, refused, and 1 + 60 + 1 + 60 is 122,
    // taken.
    return {
        {"record: an item of 128 bytes", doc, "MenuEdit", 1, typed(2, k128), ""},
        {"record: an item of 129 bytes", doc, "MenuEdit", 1, typed(2, k129), itemTooLong(1, 2)},
        {"record: a line of 256 bytes",
         fileOf({"h1,h2,h3", std::string(126, 'a') + "," + std::string(126, 'b') + ",c"}),
         "MenuEdit", 1, typed(3, "cd"), texts::kLineTooLong},
        {"new file: a name of 128 bytes", "", "MenuCreate", 0, newFile({"a", k128}), ""},
        {"new file: a name of 129 bytes", "", "MenuCreate", 0, newFile({"a", k129}),
         itemTooLong(0, 2)},
        {"new file: 33 names", "", "MenuCreate", 0, newFile(std::vector<std::string>(33, "n")),
         tooManyItems(0)},
        {"new file: a header of 256 bytes", "", "MenuCreate", 0,
         newFile({std::string(127, 'a'), std::string(128, 'b')}), texts::kLineTooLong},
        {"merge: a last item of 128 bytes",
         doc,
         "MenuInport",
         1,
         merged(fileOf({"H1,H2", "a," + k128})),
         "",
         {MsgAnswer::Yes}},
        {"merge: a last item of 129 bytes (the merge's read lets it through)", doc, "MenuInport", 1,
         merged(fileOf({"H1,H2,H3", "a,b,c", "c,d," + k129})), itemTooLong(2, 3)},
        {"merge: a line feed inside a line, into a file of LF lines", "h1\nl1\n", "MenuInport", 1,
         merged("H\r\na\nb\r\n"), lineEndInside(1)},
        {"merge: a line feed inside a line, into a file of CR lines",
         doc,
         "MenuInport",
         1,
         merged("H\r\na\nb\r\n"),
         "",
         {MsgAnswer::Yes}},
        {"item settings: an unpaired quote takes the next item into an item of 202 bytes",
         fileOf({"h1,h2", std::string(100, 'x') + ",\"" + std::string(100, 'y')}),
         "MenuExchange",
         1,
         firstItemDown,
         itemTooLong(1, 1),
         {},
         false},
        {"item settings: the same within 128 bytes",
         fileOf({"h1,h2", std::string(60, 'x') + ",\"" + std::string(60, 'y')}), "MenuExchange", 1,
         firstItemDown, ""},
    };
}

TEST_F(LoadRefusalTest, EachWindowRefusesWhatTheNextLoadWould)
{
    for (const RefusalCase &c : cases()) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new main window, with the program windows released first because
        // they refer to the old one's state.
        windows.reset();
        w.reset();
        fp.messages.clear();
        start();
        if (!c.file.empty())
            open("/d/doc.csv", c.file);
        const TextLines before = st().documentLines;
        const std::string name = st().documentPath;
        bool stayedOpen = false;
        // Assigning, not appending, discards any answer the previous case left unused.
        fp.messages.answers.assign(c.questions.begin(), c.questions.end());
        if (!c.warning.empty())
            fp.messages.expect({MsgAnswer::Abort});
        command(c.command, c.row, [&](QDialog &d) {
            c.edit(d, fp);
            // Visibility is read inside the script, while the dialog is certain to exist.
            stayedOpen = d.isVisible();
        });
        if (c.warning.empty()) {
            // A new file shows its success through newFileWritten, the other windows through the
            // changed mark.
            EXPECT_TRUE(changed() || st().newFileWritten);
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(nextLoadAccepts(st()));
            continue;
        }
        // Stops the test here when nothing was shown, since back() on an empty list is undefined.
        ASSERT_FALSE(fp.messages.shown.empty());
        EXPECT_EQ(fp.messages.shown.back().text, c.warning);
        EXPECT_EQ(fp.messages.shown.back().kind, MsgKind::Warning);
        EXPECT_TRUE(st().documentLines == before);
        // A refused new file must not leave its path on the document either.
        EXPECT_EQ(st().documentPath, name);
        EXPECT_EQ(stayedOpen, c.staysOpen);
    }
}

} // namespace
