#include "ui/byte_line_edit.h"

#include <algorithm>

#include <QApplication>
#include <QToolTip>
#include <QValidator>

#include "platform/codec.h"

namespace {

// QLineEdit asks this before it takes any change, typed, pasted, dropped or committed by an
// input method, and drops the whole change when it is refused.
class ByteValidator : public QValidator {
public:
    ByteValidator(const ByteLineEdit &edit, QObject *parent) : QValidator(parent), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        return m_edit.judge(input) == ByteLineEdit::Refusal::None ? Acceptable : Invalid;
    }

private:
    const ByteLineEdit &m_edit;
};

bool isRefusedControl(QChar c)
{
    return c.unicode() < 0x20 && c.unicode() != '\t';
}

// The characters that show a byte kept from the file (cp932::decode gives U+F700 + byte for a
// byte 80–FF that is not a character on its own). Typed, they would become that bare byte,
// which may then join the next byte, a comma, into one character and change the line's items.
bool isKeptByteCharacter(QChar c)
{
    return c.unicode() >= 0xF780 && c.unicode() <= 0xF7FF;
}

// An LF inside an item is shown as the list shows it; the mark is no CP932 character, so
// every mark in the field stands for an LF the program gave.
constexpr char16_t kLineFeedMark = u'\u21B5';

QString withLineFeedMarks(QString text)
{
    return text.replace(QChar(u'\n'), QChar(kLineFeedMark));
}

QString withLineFeeds(QString text)
{
    return text.replace(QChar(kLineFeedMark), QChar(u'\n'));
}

} // namespace

ByteLineEdit::ByteLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new ByteValidator(*this, this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_acceptedLength = static_cast<int>(bytes().size());
        // The word about a refusal is gone once the field takes input again.
        if (m_refusalShown) {
            m_refusalShown = false;
            QToolTip::hideText();
        }
    });
    connect(this, &QLineEdit::inputRejected, this, &ByteLineEdit::showRefusal);
}

ByteLineEdit::Refusal ByteLineEdit::judge(QString &text) const
{
    Refusal why = Refusal::None;
    text = cp932::storedForm(text);
    const QString &shownOriginal = m_shownText;
    if (text != shownOriginal) {
        // The part that differs from what the program gave: a text given with a bare LF (the
        // reading rules keep it) may be edited elsewhere, but no new one comes in.
        const qsizetype shorter = std::min(text.size(), shownOriginal.size());
        qsizetype front = 0;
        while (front < shorter && text.at(front) == shownOriginal.at(front))
            ++front;
        qsizetype back = 0;
        while (back < shorter - front
               && text.at(text.size() - 1 - back)
                      == shownOriginal.at(shownOriginal.size() - 1 - back))
            ++back;
        const QString added = text.mid(front, text.size() - front - back);
        std::string out;
        if (std::any_of(added.begin(), added.end(), isRefusedControl))
            why = Refusal::ControlCharacter;
        else if (std::any_of(added.begin(), added.end(), isKeptByteCharacter)
                 || added.contains(QChar(kLineFeedMark)))
            why = Refusal::NotCp932;
        else if (!cp932::encodeEdit(m_original, m_originalText, withLineFeeds(text), out))
            why = cp932::canEncode(added) ? Refusal::ReadsBackOtherwise : Refusal::NotCp932;
        else if (m_maxBytes > 0 && static_cast<int>(out.size()) > m_maxBytes
                 && static_cast<int>(out.size()) > m_acceptedLength)
            // A text that is already too long (given by the program) may still be shortened.
            why = Refusal::TooLong;
    }
    m_pendingRefusal = why;
    return why;
}

QString ByteLineEdit::refusalText(Refusal why, int maxBytes)
{
    switch (why) {
    case Refusal::None:
        break;
    case Refusal::ControlCharacter:
        return QString::fromUtf8("改行やタブ以外の制御文字は入力できません");
    case Refusal::NotCp932:
        return QString::fromUtf8("Shift-JIS にない文字は入力できません");
    case Refusal::ReadsBackOtherwise:
        return QString::fromUtf8("前後の文字とつながって別の文字になるため入力できません");
    case Refusal::TooLong:
        return QString::fromUtf8("%1 バイトを超えて入力できません").arg(maxBytes);
    }
    return QString();
}

void ByteLineEdit::showRefusal()
{
    const Refusal why = m_pendingRefusal;
    m_pendingRefusal = Refusal::None;
    if (why == Refusal::None)
        return;
    m_lastRefusalText = refusalText(why, m_maxBytes);
    QApplication::beep();
    QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), m_lastRefusalText, this, QRect(),
                       4000);
    m_refusalShown = true;
}

void ByteLineEdit::setBytes(const std::string &bytes)
{
    m_original = bytes;
    m_originalText = cp932::decode(bytes);
    m_shownText = withLineFeedMarks(m_originalText);
    m_acceptedLength = static_cast<int>(bytes.size());
    setText(m_shownText);
}

std::string ByteLineEdit::bytes() const
{
    const QString shown = withLineFeeds(text());
    if (shown == m_originalText)
        return m_original;
    std::string out;
    if (cp932::encodeEdit(m_original, m_originalText, shown, out))
        return out;
    // Only the program's own setText can get here (the field refuses such input): encode
    // what CP932 holds and mark every other character with "?".
    out.clear();
    std::string piece;
    for (qsizetype i = 0; i < shown.size();) {
        const qsizetype n = shown.at(i).isHighSurrogate() && i + 1 < shown.size() ? 2 : 1;
        if (cp932::encode(shown.mid(i, n), piece))
            out += piece;
        else
            out += '?';
        i += n;
    }
    return out;
}

void ByteLineEdit::setMaxBytes(int maxBytes)
{
    m_maxBytes = maxBytes < 0 ? 0 : maxBytes;
}
