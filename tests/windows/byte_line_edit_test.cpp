#include <string>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "support/test_helpers.h"

#include "platform/codec.h"
#include "ui/byte_line_edit.h"

namespace {

// Types text one character at a time as key presses carrying that character, the way a
// keyboard or an input method delivers it (QTest::keyClicks only knows Latin-1).
void type(QWidget &w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&w, &release);
        i += n - 1;
    }
}

// An input method hands over its finished text as a commit string.
void commit(QWidget &w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(&w, &e);
}

void key(QWidget &w, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

} // namespace

TEST(ByteLineEdit, GivesBackTheOriginalBytesWhileTheTextIsUnchanged)
{
    ByteLineEdit edit;
    // FA5C and ED40 both show as U+7E8A; 0x80 is no CP932 byte at all.
    const std::string original = "\xfa\x5c\x80\xed\x40";
    edit.setBytes(original);
    EXPECT_EQ(edit.text().size(), 3);
    EXPECT_EQ(edit.bytes(), original);

    edit.setFocus();
    edit.end(false);
    type(edit, "x");
    key(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.bytes(), original); // edited back to what it was

    type(edit, "a");
    const std::string edited = edit.bytes();
    ASSERT_EQ(edited.size(), 6u);
    EXPECT_EQ(edited.substr(2, 1), "\x80"); // the raw byte survives an edit elsewhere
    EXPECT_EQ(edited.back(), 'a');
}

TEST(ByteLineEdit, AnLfTheProgramGaveShowsAsTheListsMarkAndStaysAnLf)
{
    ByteLineEdit edit;
    edit.setBytes("a\nb");
    EXPECT_EQ(edit.text(), QString::fromUtf8("a↵b"));
    EXPECT_EQ(edit.bytes(), "a\nb");
    edit.setFocus();
    edit.end(false);
    type(edit, "c");
    EXPECT_EQ(edit.bytes(), "a\nbc"); // an edit elsewhere keeps the LF
    // The mark itself is no character of a line: neither typed nor pasted.
    type(edit, QString::fromUtf8("↵"));
    edit.insert(QString::fromUtf8("x↵"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("a↵bc"));
    EXPECT_EQ(edit.lastRefusalText(),
              ByteLineEdit::refusalText(ByteLineEdit::Refusal::NotCp932, 0));
    // Taken out, the LF is gone.
    edit.home(false);
    edit.cursorForward(false, 1);
    key(edit, Qt::Key_Delete);
    EXPECT_EQ(edit.bytes(), "abc");
}

TEST(ByteLineEdit, RefusesCharactersCp932CannotHold)
{
    ByteLineEdit edit;
    edit.setFocus();
    type(edit, QString::fromUtf8("aé😀𠮷漢"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("a漢"));
    edit.insert(QString::fromUtf8("b😀")); // as a paste: the whole insertion is refused
    EXPECT_EQ(edit.text(), QString::fromUtf8("a漢"));
    edit.insert(QString::fromUtf8("ｶﾅ"));
    EXPECT_EQ(edit.bytes(), "a\x8a\xbf\xb6\xc5");
}

TEST(ByteLineEdit, CountsTheMaximumInCp932Bytes)
{
    ByteLineEdit edit;
    edit.setMaxBytes(4);
    edit.setFocus();
    type(edit, QString::fromUtf8("ab漢c"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("ab漢"));
    EXPECT_EQ(edit.bytes(), "ab\x8a\xbf");
    edit.insert("c");
    EXPECT_EQ(edit.text(), QString::fromUtf8("ab漢"));

    // A longer text given by the program may be shortened, never lengthened.
    edit.setBytes("abcdef");
    edit.end(false);
    type(edit, "g");
    EXPECT_EQ(edit.bytes(), "abcdef");
    key(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.bytes(), "abcde");
}

// What a field takes and refuses, by hand and through the clipboard, and why it says it
// refused. A paste is taken whole or not at all.
TEST(ByteLineEdit, RefusalsTypedPastedAndCommitted)
{
    using R = ByteLineEdit::Refusal;
    enum How { Typed, Pasted, Committed };
    const struct {
        const char *what;
        std::string given; // the field's bytes before the input, cursor at the end
        How how;
        QString input;
        std::string expectBytes;
        R why;
    } cases[] = {
        {"CR LF pasted", "a", Pasted, QStringLiteral("P\r\nQ,Z"), "a", R::ControlCharacter},
        {"bare LF pasted", "", Pasted, QStringLiteral("x\ny"), "", R::ControlCharacter},
        {"NUL pasted", "", Pasted, QString(QChar(0)) + QStringLiteral("x"), "",
         R::ControlCharacter},
        {"Ctrl+Z pasted", "", Pasted, QString(QChar(26)), "", R::ControlCharacter},
        {"0x1F pasted", "", Pasted, QStringLiteral("a\x1f"), "", R::ControlCharacter},
        {"LF committed", "", Committed, QStringLiteral("\n"), "", R::ControlCharacter},
        {"CR typed", "a", Typed, QStringLiteral("\r"), "a", R::None},
        {"TAB pasted", "", Pasted, QStringLiteral("a\tb"), "a\tb", R::None},
        {"LF held from the file", "a\nb", Typed, QStringLiteral("c"), "a\nbc", R::None},
        {"wave dash typed", "", Typed, QString(QChar(0x301C)), "\x81\x60", R::None},
        {"minus committed", "1", Committed, QString(QChar(0x2212)) + QStringLiteral("2"),
         "1\x81\x7c"
         "2",
         R::None},
        {"dashes, bars, money pasted", "", Pasted,
         QString::fromUtf8("\u2016\u2014\u00a2\u00a3\u00ac"),
         "\x81\x61\x81\x5c\x81\x91\x81\x92\x81\xca", R::None},
        {"e acute typed", "", Typed, QString::fromUtf8("é"), "", R::NotCp932},
        {"emoji in a paste", "a", Pasted, QString::fromUtf8("b😀c"), "a", R::NotCp932},
        {"A after a raw lead byte", "\x81", Typed, QStringLiteral("A"), "\x81",
         R::ReadsBackOtherwise},
        {"x after a raw lead byte", "\x81", Typed, QStringLiteral(" "), "\x81 ", R::None},
        {"past the maximum", "abcdefghijklmno", Pasted, QString::fromUtf8("漢"), "abcdefghijklmno",
         R::TooLong},
        // The characters that stand for bytes kept from the file are no input: U+F781 would
        // become a bare lead byte that takes the comma behind it as its second byte.
        {"a kept-byte character typed", "A", Typed, QString(QChar(0xF781)), "A", R::NotCp932},
        {"one in a paste before a comma", "", Pasted,
         QStringLiteral("A") + QChar(0xF781) + QStringLiteral(",B"), "", R::NotCp932},
        {"the last of them committed", "", Committed, QString(QChar(0xF7FF)), "", R::NotCp932},
        {"the first of them typed", "", Typed, QString(QChar(0xF780)), "", R::NotCp932},
        {"a kept byte from the file stays", "\x81,\xff", Typed, QStringLiteral("z"), "\x81,\xffz",
         R::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ByteLineEdit edit;
        edit.setMaxBytes(16);
        edit.setBytes(c.given);
        edit.show();
        edit.setFocus();
        edit.end(false);
        switch (c.how) {
        case Typed:
            type(edit, c.input);
            break;
        case Pasted:
            QGuiApplication::clipboard()->setText(c.input);
            ASSERT_EQ(QGuiApplication::clipboard()->text(), c.input);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Committed:
            commit(edit, c.input);
            break;
        }
        EXPECT_EQ(hex(edit.bytes()), hex(c.expectBytes));
        // What the field shows is what its bytes read back as, an LF as the list's mark.
        EXPECT_EQ(edit.text(), cp932::decode(edit.bytes()).replace(u'\n', QChar(0x21B5)));
        EXPECT_EQ(edit.lastRefusalText(), ByteLineEdit::refusalText(c.why, 16));
        if (c.why != R::None) {
            EXPECT_FALSE(edit.lastRefusalText().isEmpty());
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), edit.lastRefusalText());
        }
        QToolTip::hideText();
    }
}
