// The new-file window, launched from the main window's create command and driven through
// its own fields and buttons.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/line_check.h"
#include "records/new_file_window.h"
#include "support/message_texts.h"
#include "support/window_fixture.h"
#include "ui/byte_line_edit.h"

namespace {

// Compared whole, so the leading and trailing spaces count as much as the words.
const std::string kNothingSet = "   何も設定されていません。           ";

// GoogleTest builds a new fixture object for each test and calls SetUp before its body, so a test
// inherits no answers, files or document lines from the one before it.
struct NewFileTest : WindowFixture<NewFileWindow, &WindowSet::newFile> {
    void SetUp() override { start(); }

    // k is the field's number as the window counts it, from 1, padded to two digits: 1 gives
    // "Edit01" and 64 gives "Edit64". The byte array behind constData() is a temporary that lives
    // to the end of the full expression, which is long enough for the lookup.
    static ByteLineEdit *edit(NewFileWindow &d, int k)
    {
        return child<ByteLineEdit>(d, QString::asprintf("Edit%02d", k).toLatin1().constData());
    }
    static QLabel *label(NewFileWindow &d, int k)
    {
        return child<QLabel>(d, QString::asprintf("Label%02d", k).toLatin1().constData());
    }

    // Runs the create command with f as what the user does in the window; the window's
    // visibility when f has finished is handed back.
    bool create(std::function<void(NewFileWindow &)> f)
    {
        bool openAfter = false;
        // The handler has to be in place before the click, because the window opens and closes
        // inside mouseClick and create has no other moment to reach it. It takes f and openAfter
        // by reference, so it must run before create returns.
        fp.modal.then([&](QDialog &d) {
            f(static_cast<NewFileWindow &>(d));
            // Read inside the handler, while d still exists. openAfter stays false when the
            // handler never runs, so a test that expects true also proves that the window opened.
            openAfter = d.isVisible();
        });
        QTest::mouseClick(button("BtnCreate"), Qt::LeftButton);
        return openAfter;
    }
    // Types text into field k one character at a time, as a keyboard or an input method
    // delivers it.
    static void type(NewFileWindow &d, int k, const QString &text)
    {
        QWidget *field = edit(d, k);
        field->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character beyond the 16-bit range is two QChars, and both must travel in one key
            // event or the field would get two halves. For "A😀B" the events carry 1, 2 and 1
            // units. A high surrogate at the very end of the text has no partner and goes alone.
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            // The key code is unknown on purpose of the text: the field has just ch to go by, as
            // with input that no single key stands for.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(field, &release);
            // The loop's own ++i counts one unit, so a pair needs one more; without it the low
            // half would be sent again by itself.
            i += n - 1;
        }
    }
};

// Field 3 is left blank between "NAME" and "TEL". The header comes out as "ID,NAME", so the
// joining ends at the first blank field and the name in field 4 is not written.
TEST_F(NewFileTest, SavedNamesBecomeTheNewDocument)
{
    fp.dialogs.saveAnswers.push_back("/d/NEW");
    // "/d/NEW" has no extension, which brings up one question. Yes makes the path "/d/NEW.CSV",
    // the name the later checks use for both the file and the document.
    fp.messages.expect({MsgAnswer::Yes}); // the extension
    std::string mode, label1, label64;
    create([&](NewFileWindow &d) {
        mode = child<QLabel>(d, "Label90")->text().toStdString();
        label1 = label(d, 1)->text().toStdString();
        label64 = label(d, 64)->text().toStdString();
        type(d, 1, QStringLiteral("ID"));
        type(d, 2, QStringLiteral("NAME"));
        type(d, 4, QStringLiteral("TEL"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_EQ(mode, "新規作成モード");
    EXPECT_EQ(label1, "項目01");
    EXPECT_EQ(label64, "項目64");
    EXPECT_EQ(fp.dialogs.lastSaveTitle, "ﾌｧｲﾙの新規保存");
    EXPECT_EQ(fp.dialogs.lastSaveInitial, "");
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{texts::kAddExtensionQuestion});
    // The file's bytes carry the CR LF, while the document line below holds the same header
    // without it.
    EXPECT_EQ(fp.files.files["/d/NEW.CSV"], "ID,NAME\r\n");
    EXPECT_EQ(st().documentLines, std::vector<std::string>{"ID,NAME"});
    EXPECT_EQ(st().documentPath, "/d/NEW.CSV");
    EXPECT_TRUE(st().newFileWritten);
    EXPECT_TRUE(changed());

    // The main window holds the new file as it holds an opened one.
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Celdo (ﾒｲﾝ)    /d/NEW.CSV    全行数 :     1"));
    // The header is row 0 and is the one line of the document, so it is the row selected.
    EXPECT_EQ(w->selectedLine(), 0);
    EXPECT_EQ(w->focusWidget(), child<QListView>(*w, "ListBox1"));
    EXPECT_TRUE(button("BtnEdit")->isEnabled());
    EXPECT_TRUE(action("MenuOverWriteSave")->isEnabled());
    EXPECT_TRUE(action("MenuConvert")->isEnabled());
    EXPECT_FALSE(button("BtnCreate")->isEnabled());
    EXPECT_FALSE(action("MenuCreate")->isEnabled());

    // An overwrite save goes to the new file.
    st().documentLines.push_back("1,x");
    // A decoy: an overwrite save that opened the dialog would take this answer and write to
    // "/elsewhere", and the check of "/d/NEW.CSV" below would then find the old single line.
    fp.dialogs.saveAnswers.push_back("/elsewhere");
    action("MenuOverWriteSave")->trigger();
    EXPECT_EQ(fp.files.files["/d/NEW.CSV"], "ID,NAME\r\n1,x\r\n");
}

// One run of the header test. fields[k] is typed into field k + 1, and the length of answers is
// also the number of questions the run must ask. content leaves out the final CR LF, which the
// test adds.
struct HeaderCase {
    const char *name;
    std::vector<const char *> fields;
    std::string chosen;
    std::vector<MsgAnswer> answers; // to the questions asked, in order
    std::string writtenTo;
    std::string content;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HeaderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class NewFileHeaderTest : public NewFileTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(NewFileHeaderTest, WritesTheJoinedNamesWhereTheUserSaid)
{
    const HeaderCase &c = GetParam();
    fp.dialogs.saveAnswers.push_back(c.chosen);
    // The answers are queued before the window opens, since the questions come up during the click
    // on Button2.
    fp.messages.answers.insert(fp.messages.answers.end(), c.answers.begin(), c.answers.end());
    create([&](NewFileWindow &d) {
        for (std::size_t k = 0; k < c.fields.size(); ++k)
            type(d, static_cast<int>(k) + 1, QString::fromUtf8(c.fields[k]));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    // Catches a question too many as well as one too few: a case with no answers must show no
    // message at all.
    EXPECT_EQ(fp.messages.shown.size(), c.answers.size());
    // Exactly one write, to exactly this path. The assertion ends the test on a mismatch, as the
    // content checks below would then concern the wrong file.
    ASSERT_EQ(fp.files.written, std::vector<std::string>{c.writtenTo});
    EXPECT_EQ(fp.files.files[c.writtenTo], c.content + "\r\n");
    EXPECT_EQ(st().documentPath, c.writtenTo);
}

// The generator at the end turns each case's name into part of the test's name, so the names must
// be unique and made of letters, digits and underscores. In the first case "A,B" and "C" are
// joined with a comma, giving three items from two fields. In the folder case the point belongs to
// "MY.DIR", not to "NEW", so the extension question is not asked.
INSTANTIATE_TEST_SUITE_P(
    Headers, NewFileHeaderTest,
    ::testing::Values(
        HeaderCase{
            "NameWithACommaMakesTwoItems", {"A,B", "C"}, "/d/x.csv", {}, "/d/x.csv", "A,B,C"},
        HeaderCase{"QuotesAreKeptAsTyped", {"\"A\"", "B"}, "/d/x.csv", {}, "/d/x.csv", "\"A\",B"},
        HeaderCase{
            "PointInAFolderNameAsksNothing", {"ID"}, "/d/MY.DIR/NEW", {}, "/d/MY.DIR/NEW", "ID"},
        HeaderCase{"NoKeepsThePathAsTyped", {"ID"}, "/d/NEW", {MsgAnswer::No}, "/d/NEW", "ID"},
        HeaderCase{"JapaneseNamesInCp932",
                   {"番号", "名前"},
                   "/d/名簿.csv",
                   {},
                   "/d/名簿.csv",
                   "\x94\xd4\x8d\x86,\x96\xbc\x91\x4f"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NewFileTest, RefusalsKeepTheWindowOpenWithTheNames)
{
    // No first name.
    bool open = create([&](NewFileWindow &d) {
        type(d, 2, QStringLiteral("B"));
        // Queued inside the handler because the warning appears during the click that follows,
        // before create returns.
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kNothingSet});
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(fp.dialogs.saveCalls, 0);

    // 64 names of 128 bytes: far past 255 bytes; the names stay so that they can be cut.
    fp.messages.clear();
    std::string kept;
    open = create([&](NewFileWindow &d) {
        // setText fills the fields at once instead of through 8192 key presses. The joined header
        // would be 64 * 128 + 63 commas = 8255 bytes. It also has more than 32 items, yet the
        // length message is the one shown, so the length is judged before the number of items.
        for (int k = 1; k <= 64; ++k)
            edit(d, k)->setText(QString(128, QLatin1Char('n')));
        fp.messages.expect({MsgAnswer::Abort});
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
        kept = edit(d, 64)->bytes();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{texts::kLineTooLong});
    EXPECT_EQ(kept, std::string(128, 'n'));

    // The dialog cancelled.
    fp.messages.clear();
    // An empty optional stands for the user leaving the save dialog without a path; the window
    // must then stay open just as after a refusal.
    fp.dialogs.saveAnswers.push_back(std::nullopt);
    open = create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_TRUE(open);
    // Covers all three openings above, because the list of written files is not cleared between
    // them.
    EXPECT_TRUE(fp.files.written.empty());
    EXPECT_FALSE(st().newFileWritten);
    EXPECT_TRUE(button("BtnCreate")->isEnabled());
}

TEST_F(NewFileTest, MoreThan32ItemsAreRefusedAsTheOpenRefusesThem)
{
    // 33 names, or fewer names whose commas make 33 items: the header the item window and
    // the next open would refuse is not written, and the names stay to be corrected.
    const std::string kTooMany =
        "   0 行目の項目の数が，33 以上です。\n\r   （ただし先頭行は 0 行です。）\n\r";
    // The numbers are short enough to keep the length check out of it: 1 to 64 are 9 + 55 * 2 =
    // 119 digits, plus 63 commas, 182 bytes in all. For 2, field 1 holds "1" and field 2 holds 31
    // commas; with the joining comma that makes 32 commas, hence 33 items.
    for (const int names : {33, 64, 2}) {
        // Messages accumulate across the rounds, and the check on the texts expects the one
        // warning of this round.
        fp.messages.clear();
        std::string kept;
        const bool open = create([&](NewFileWindow &d) {
            for (int k = 1; k <= names; ++k)
                edit(d, k)->setText(QString::number(k));
            if (names == 2)
                edit(d, 2)->setText(QString(31, QLatin1Char(',')));
            fp.messages.expect({MsgAnswer::Abort});
            QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
            kept = edit(d, names)->bytes();
        });
        EXPECT_TRUE(open) << names;
        EXPECT_EQ(fp.messages.texts(), std::vector<std::string>{kTooMany}) << names;
        EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Warning);
        EXPECT_EQ(kept, names == 2 ? std::string(31, ',') : std::to_string(names));
        // Still zero after each round, so the items are counted before the user is asked for a
        // path.
        EXPECT_EQ(fp.dialogs.saveCalls, 0);
        EXPECT_TRUE(fp.files.written.empty());
        EXPECT_FALSE(st().newFileWritten);
    }

    // 32 items are a header the program takes.
    fp.messages.clear();
    fp.dialogs.saveAnswers.push_back("/d/x.csv");
    create([&](NewFileWindow &d) {
        for (int k = 1; k <= 32; ++k)
            edit(d, k)->setText(QString::number(k));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_TRUE(fp.messages.shown.empty());
    ASSERT_EQ(fp.files.written, std::vector<std::string>{"/d/x.csv"});
    // Counts the items in the stored line itself, with the scanner from core, rather than trusting
    // the number of fields filled: 32 is the largest count accepted.
    EXPECT_EQ(scanLine(st().documentLines[0]).items(), 32);
}

TEST_F(NewFileTest, AFailedWriteLeavesTheMainWindowAsItWas)
{
    // The path already ends in ".CSV", so no extension question comes first and the single Abort
    // answers the write error.
    fp.files.writeErrors["/ro/NEW.CSV"] = "Permission denied";
    fp.dialogs.saveAnswers.push_back("/ro/NEW.CSV");
    fp.messages.expect({MsgAnswer::Abort});
    std::string kept;
    const QString captionBefore = w->windowTitle();
    const bool open = create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
        kept = edit(d, 1)->bytes();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(kept, "ID");
    EXPECT_EQ(fp.messages.texts(),
              std::vector<std::string>{
                  "   /ro/NEW.CSV に書き込めません。\n\r   Permission denied           "});
    // The document, its path, the flags, the caption and the commands must all be as before: the
    // main window may take over the header after a successful write, not ahead of it.
    EXPECT_TRUE(st().documentLines.empty());
    EXPECT_EQ(st().documentPath, "");
    EXPECT_FALSE(st().newFileWritten);
    EXPECT_FALSE(changed());
    EXPECT_EQ(w->windowTitle(), captionBefore);
    EXPECT_TRUE(button("BtnCreate")->isEnabled());
    EXPECT_FALSE(button("BtnEdit")->isEnabled());
    EXPECT_FALSE(action("MenuOverWriteSave")->isEnabled());
}

TEST_F(NewFileTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    fp.files.files["/d/data.csv"] = "a,b\r\n1,2\r\n3,4\r\n";
    fp.dialogs.saveAnswers.push_back("/d/data.csv");
    // The chosen path has its extension, so the one question is about replacing the file. No
    // leaves both the window and the old bytes in place.
    fp.messages.expect({MsgAnswer::No});
    const bool open = create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(fp.messages.shown.size(), 1u);
    EXPECT_EQ(fp.messages.shown[0].text,
              "    /d/data.csv は既に存在します。\n\r    置き換えますか。           ");
    EXPECT_EQ(fp.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(fp.files.written.empty());
    EXPECT_EQ(fp.files.files["/d/data.csv"], "a,b\r\n1,2\r\n3,4\r\n");

    // The ".CSV" the question adds can name an existing file too.
    fp.files.files["/d/data.CSV"] = "old\r\n";
    fp.dialogs.saveAnswers.push_back("/d/data");
    fp.messages.clear();
    // The first Yes turns "/d/data" into "/d/data.CSV", the second allows that file to be
    // replaced. The existence check therefore has to look at the path after the extension is
    // added, as "/d/data" itself does not exist.
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Yes});
    create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.files.files["/d/data.CSV"], "ID\r\n");
}

TEST_F(NewFileTest, APathPast255BytesIsRefusedNotCut)
{
    const std::string longPath = "/d/" + std::string(250, 'p');
    fp.dialogs.saveAnswers.push_back(longPath); // 253 bytes, 257 with ".CSV"
    // Yes to the extension takes the path from 253 to 257 bytes, across the limit of 255; Abort
    // then answers the refusal. Checking the length before adding the extension would let this
    // path through.
    fp.messages.expect({MsgAnswer::Yes, MsgAnswer::Abort});
    const bool open = create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        QTest::mouseClick(button(d, "Button2"), Qt::LeftButton);
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    // rfind with position 0 can match just at the start, so this is a prefix test; the rest of the
    // message is left open.
    EXPECT_EQ(fp.messages.shown[1].text.rfind("   パス名が長すぎます。", 0), 0u);
    EXPECT_TRUE(fp.files.written.empty());
}

TEST_F(NewFileTest, KeysOfTheWindow)
{
    // Enter asks; いいえ goes back to the fields, はい saves.
    fp.dialogs.saveAnswers.push_back("/d/k.csv");
    bool openAfterNo = false;
    create([&](NewFileWindow &d) {
        type(d, 1, QStringLiteral("ID"));
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(edit(d, 1), Qt::Key_Return);
        openAfterNo = d.isVisible();
        fp.messages.expect({MsgAnswer::Yes});
        // Button1 is the button the cancel test clicks, yet Enter on it asks to save. The window's
        // Enter thus takes precedence over the focused button, and the keypad's Enter, a different
        // key code from Return, counts the same.
        QTest::keyClick(button(d, "Button1"), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_TRUE(openAfterNo);
    ASSERT_EQ(fp.messages.shown.size(), 2u);
    EXPECT_EQ(fp.messages.shown[0].text, texts::kSaveQuestion);
    EXPECT_EQ(fp.messages.shown[0].kind, MsgKind::Information);
    EXPECT_EQ(fp.files.files["/d/k.csv"], "ID\r\n");
}

TEST_F(NewFileTest, EscAsksWhenConfirmationsAreOnAndCtrlBracketMaximises)
{
    st().confirmClosing = true;
    bool afterNo = false, maximised = false, restored = false;
    const bool open = create([&](NewFileWindow &d) {
        QTest::keyClick(edit(d, 3), Qt::Key_BracketLeft, Qt::ControlModifier);
        maximised = d.isMaximized();
        QTest::keyClick(edit(d, 3), Qt::Key_BracketLeft, Qt::ControlModifier);
        restored = !d.isMaximized();
        fp.messages.expect({MsgAnswer::No});
        QTest::keyClick(edit(d, 3), Qt::Key_Escape);
        afterNo = d.isVisible();
        fp.messages.expect({MsgAnswer::Yes});
        // The second Esc is sent to a button and the first to a field, so the key has to work from
        // either.
        QTest::keyClick(button(d, "Button2"), Qt::Key_Escape);
    });
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(afterNo);
    EXPECT_FALSE(open);
    EXPECT_EQ(fp.messages.texts(), std::vector<std::string>(2, texts::kReturnQuestion));
    EXPECT_FALSE(changed());
}

TEST_F(NewFileTest, CancelKeepsTheListAndTheNextOpeningStartsEmpty)
{
    create([&](NewFileWindow &d) { QTest::mouseClick(button(d, "Button1"), Qt::LeftButton); });
    EXPECT_FALSE(st().newFileWritten);
    // More than a check on the state: the second create below clicks this same button and needs it
    // enabled.
    EXPECT_TRUE(button("BtnCreate")->isEnabled());

    // The next opening starts empty again.
    std::string first;
    create([&](NewFileWindow &d) { first = edit(d, 1)->bytes(); });
    EXPECT_EQ(first, "");
}

TEST_F(NewFileTest, ACharacterCp932CannotHoldIsRefused)
{
    std::string got;
    create([&](NewFileWindow &d) {
        // The accented letter and the emoji are each refused as one key press, and the B typed
        // after them is still taken. The emoji arrives as a single event only because type keeps
        // its two halves together.
        type(d, 1, QString::fromUtf8("Aé😀B"));
        got = edit(d, 1)->bytes();
    });
    EXPECT_EQ(got, "AB");
}

} // namespace
