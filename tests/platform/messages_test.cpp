/*
 * Checks that a message box shows the right text, caption, icon and buttons and turns Esc or a
 * click into the right answer. The text conversion is tested as a plain function. The box tests go
 * through showAndClose, which queues a callback and then blocks in show(); from the box's own
 * event loop the callback copies what is displayed into a Seen and closes the box, and the answer
 * comes back as the return value of show(). They need a QApplication, because the callback finds
 * the box as its active modal widget.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/qt_messages.h"

TEST(MessageBoxText, DrawsEachLineSeparatorAsOneBreakAndKeepsTheBlanks)
{
    // A line feed and a carriage return side by side, in either order, make one break, and pairs
    // are taken from the left: a\n\r\n\rb is two \n\r pairs and gives two breaks, not the three of
    // \n, \r\n, \r. In a\n\n\rb the first \n stands alone, so that gives two as well.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"    終了しますか。           ", "    終了しますか。           "},
        {"   1行目\n\r   2行目   ", "   1行目\n   2行目   "},
        {"a\n\r\n\rb", "a\n\nb"},
        {"a\nb\rc", "a\nb\nc"},
        {"a\r\nb", "a\nb"},
        {"a\n\n\rb", "a\n\nb"},
        {"\n\r", "\n"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(messageBoxText(c.in), QString::fromStdString(c.out)) << c.in;
}

namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QString> buttons;
    QString defaultButton;
};

// Shows a box and, once it is up, notes what it shows and closes it with Esc or a click on
// the button with the given text.
MsgAnswer showAndClose(MsgKind kind, const std::string &text, MsgButtons buttons, Seen &seen,
                       const QString &click = QString())
{
    // Queued before show(), which returns only once the box is closed. The captured references
    // stay valid because the callback runs while this function is still waiting there.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box shown";
            return;
        }
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        // Qt gives the label that holds the box's text this object name, so the text is compared
        // as displayed.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.text = label->text();
        // When click is left out it is an empty string, which matches no caption; target then
        // stays null and the box gets Esc.
        QAbstractButton *target = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == click)
                target = b;
        }
        // The desktop's button layout decides their order on screen; compare them as a set.
        for (QAbstractButton *b : box->buttons())
            seen.buttons.push_back(b->text());
        std::sort(seen.buttons.begin(), seen.buttons.end());
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (target) {
            target->click();
        } else {
            // sendEvent delivers the key before it returns and takes no ownership, so the event
            // can live on the stack.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
        }
    });
    QtMessages messages;
    return messages.show(kind, text, buttons);
}

} // namespace

TEST(QtMessages, ShowsCaptionIconButtonsAndAnswersEscSafely)
{
    // YesNo and YesNoDefaultNo have the same buttons and the same answer to Esc; only the default
    // button tells them apart.
    const struct {
        MsgKind kind;
        MsgButtons set;
        std::vector<QString> buttons;
        MsgAnswer onEscape;
        QString defaultButton;
    } cases[] = {
        {MsgKind::Warning, MsgButtons::Abort, {"中止(&A)"}, MsgAnswer::Abort, "中止(&A)"},
        {MsgKind::Information, MsgButtons::Ok, {"OK"}, MsgAnswer::Ok, "OK"},
        {MsgKind::Information,
         MsgButtons::YesNo,
         {"はい(&Y)", "いいえ(&N)"},
         MsgAnswer::No,
         "はい(&Y)"},
        {MsgKind::Warning,
         MsgButtons::YesAbort,
         {"はい(&Y)", "中止(&A)"},
         MsgAnswer::Abort,
         "はい(&Y)"},
        {MsgKind::Information,
         MsgButtons::YesNoDefaultNo,
         {"はい(&Y)", "いいえ(&N)"},
         MsgAnswer::No,
         "いいえ(&N)"},
        {MsgKind::Error, MsgButtons::Ok, {"OK"}, MsgAnswer::Ok, "OK"},
        // Unsaved changes: Esc keeps everything as it is.
        {MsgKind::Information,
         MsgButtons::YesNoCancel,
         {"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"},
         MsgAnswer::Cancel,
         "はい(&Y)"},
        // A refusal whose one button reads Yes: Esc can only answer that.
        {MsgKind::Warning, MsgButtons::Yes, {"はい(&Y)"}, MsgAnswer::Yes, "はい(&Y)"},
    };
    for (const auto &c : cases) {
        // A new Seen for each case, because showAndClose appends to buttons without clearing it.
        Seen seen;
        EXPECT_EQ(showAndClose(c.kind, "   1行目\n\r2行目           ", c.set, seen), c.onEscape);
        // Caption and icon follow from the kind alone, whatever the button set.
        const bool warning = c.kind == MsgKind::Warning;
        const bool error = c.kind == MsgKind::Error;
        EXPECT_EQ(seen.title, QString::fromUtf8(warning ? "警告" : error ? "エラー" : "情報"));
        EXPECT_EQ(seen.icon, warning ? QMessageBox::Warning
                             : error ? QMessageBox::Critical
                                     : QMessageBox::Information);
        EXPECT_EQ(seen.text, QString::fromUtf8("   1行目\n2行目           "));
        std::vector<QString> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.buttons, expected);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(QtMessages, AnswersTheButtonClicked)
{
    // Shared by the four boxes: only the answers are compared, so the captions piling up in it do
    // no harm.
    Seen seen;
    EXPECT_EQ(showAndClose(MsgKind::Information, "q", MsgButtons::YesNo, seen, "はい(&Y)"),
              MsgAnswer::Yes);
    EXPECT_EQ(showAndClose(MsgKind::Warning, "q", MsgButtons::YesAbort, seen, "はい(&Y)"),
              MsgAnswer::Yes);
    EXPECT_EQ(showAndClose(MsgKind::Information, "q", MsgButtons::Ok, seen, "OK"), MsgAnswer::Ok);
    EXPECT_EQ(showAndClose(MsgKind::Information, "q", MsgButtons::YesNoCancel, seen, "いいえ(&N)"),
              MsgAnswer::No);
}
