/*
 * Turns a message into a modal box and the button the user picks back into a value for the caller.
 * Both entry points choose icon and caption from the kind, normalise the text through
 * messageBoxText, add their buttons in order and remember the pointers, then compare these with
 * the clicked button after the box has closed. One works from fixed button sets and gives a
 * MsgAnswer, the other takes the caller's labels and gives an index. Nothing is kept between
 * calls.
 */
#include "platform/qt_messages.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_event_pump.h"

QString messageBoxText(const std::string &utf8)
{
    const QString in = QString::fromStdString(utf8);
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == u'\n' || c == u'\r') {
            // The opposite half of a pair is skipped with the first, but two equal characters are
            // two breaks: LF CR LF gives two, the pair and then the lone LF.
            const QChar other = c == u'\n' ? u'\r' : u'\n';
            if (i + 1 < in.size() && in.at(i + 1) == other)
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

MsgAnswer QtMessages::show(MsgKind kind, const std::string &text, MsgButtons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    const char *caption = "情報";
    switch (kind) {
    case MsgKind::Warning:
        icon = QMessageBox::Warning;
        caption = "警告";
        break;
    case MsgKind::Information:
        break;
    case MsgKind::Error:
        icon = QMessageBox::Critical;
        caption = "エラー";
        break;
    }
    QMessageBox box(icon, QString::fromUtf8(caption), QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text: the blanks around a message widen the box and are drawn as blanks.
    box.setTextFormat(Qt::PlainText);
    box.setText(messageBoxText(text));

    struct Choice {
        const char *label;
        QMessageBox::ButtonRole role;
        MsgAnswer answer;
    };
    static constexpr Choice yes{"はい(&Y)", QMessageBox::YesRole, MsgAnswer::Yes};
    static constexpr Choice no{"いいえ(&N)", QMessageBox::NoRole, MsgAnswer::No};
    static constexpr Choice ok{"OK", QMessageBox::AcceptRole, MsgAnswer::Ok};
    static constexpr Choice abort{"中止(&A)", QMessageBox::RejectRole, MsgAnswer::Abort};
    static constexpr Choice cancel{"ｷｬﾝｾﾙ", QMessageBox::RejectRole, MsgAnswer::Cancel};

    // The buttons left to right; the first is the default, the last answers Esc and the
    // close button (No, Abort, ｷｬﾝｾﾙ or OK: never the one that proceeds).
    std::vector<Choice> set;
    switch (buttons) {
    case MsgButtons::Abort:
        set = {abort};
        break;
    case MsgButtons::Ok:
        set = {ok};
        break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        set = {yes, no};
        break;
    case MsgButtons::YesAbort:
        set = {yes, abort};
        break;
    case MsgButtons::Yes:
        set = {yes};
        break;
    case MsgButtons::YesNoCancel:
        set = {yes, no, cancel};
        break;
    }

    // Kept because exec's return value is opaque for custom buttons; the pointer leads back to the
    // answer.
    std::vector<std::pair<QAbstractButton *, MsgAnswer>> made;
    for (const Choice &c : set) {
        QPushButton *b = box.addButton(QString::fromUtf8(c.label), c.role);
        made.emplace_back(b, c.answer);
    }
    const bool defaultNo = buttons == MsgButtons::YesNoDefaultNo;
    // For YesNoDefaultNo the last entry, No, takes both Enter and Esc. front and back need a
    // filled list, so a new MsgButtons value needs its own case above.
    box.setDefaultButton(
        static_cast<QPushButton *>((defaultNo ? made.back() : made.front()).first));
    box.setEscapeButton(made.back().first);

    {
        // A box opened while a wait holds input takes its keys and clicks all the same.
        const InputHoldSuspension answerable;
        box.exec();
    }
    for (const auto &[button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    // No button of the list was clicked, as when code closes the box: this counts as Esc.
    return made.back().second;
}

int QtMessages::choose(MsgKind kind, const std::string &text,
                       const std::vector<std::string> &labels, int enter, int escape)
{
    // No box is shown without labels, and made.back() below relies on the list not being empty.
    if (labels.empty())
        return escape;
    QMessageBox::Icon icon = QMessageBox::Information;
    const char *caption = "情報";
    if (kind == MsgKind::Warning) {
        icon = QMessageBox::Warning;
        caption = "警告";
    } else if (kind == MsgKind::Error) {
        icon = QMessageBox::Critical;
        caption = "エラー";
    }
    QMessageBox box(icon, QString::fromUtf8(caption), QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Left to guess, Qt could take a message holding tags for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(messageBoxText(text));
    // One role for all, so that they stand in the order given.
    std::vector<QPushButton *> made;
    made.reserve(labels.size());
    for (const std::string &label : labels)
        made.push_back(box.addButton(QString::fromStdString(label), QMessageBox::ActionRole));
    // An index past the buttons stands for the last one.
    const auto at = [&made](int k) {
        // A negative index is outside too: with three labels, -1 and 3 both give the third button.
        // The sign is tested before the cast, which would make -1 a huge number.
        const bool inside = k >= 0 && static_cast<std::size_t>(k) < made.size();
        return inside ? made[static_cast<std::size_t>(k)] : made.back();
    };
    box.setDefaultButton(at(enter));
    box.setEscapeButton(at(escape));
    box.exec();
    for (std::size_t k = 0; k < made.size(); ++k) {
        if (box.clickedButton() == made[k])
            return static_cast<int>(k);
    }
    // Returned as the caller gave it, not brought into range as the escape button was.
    return escape;
}
