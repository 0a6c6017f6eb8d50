#include <string>

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "platform/byte_line_edit.h"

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

TEST(ByteLineEdit, RefusesCharactersCp932CannotHold)
{
    ByteLineEdit edit;
    edit.setFocus();
    type(edit, QString::fromUtf8("aé😀𠮷¢漢"));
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
