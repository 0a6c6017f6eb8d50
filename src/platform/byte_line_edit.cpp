#include "platform/byte_line_edit.h"

#include <QValidator>

#include "platform/codec.h"

namespace {

// Refuses an edit that would put a character CP932 cannot hold into the text, or make the
// text longer than the maximum in CP932 bytes. QLineEdit then drops the keystroke or the
// paste. A text that is already too long (given by the program) may still be shortened.
class Cp932Validator : public QValidator {
public:
    Cp932Validator(const ByteLineEdit &edit, QObject *parent) : QValidator(parent), m_edit(edit) {}

    void accepted(const QString &text) { m_acceptedLength = cp932::byteLength(text); }

    State validate(QString &input, int &) const override
    {
        const int length = cp932::byteLength(input);
        if (length < 0)
            return Invalid;
        const int max = m_edit.maxBytes();
        if (max > 0 && length > max && length > m_acceptedLength)
            return Invalid;
        return Acceptable;
    }

private:
    const ByteLineEdit &m_edit;
    int m_acceptedLength = 0;
};

} // namespace

ByteLineEdit::ByteLineEdit(QWidget *parent) : QLineEdit(parent)
{
    auto *validator = new Cp932Validator(*this, this);
    setValidator(validator);
    connect(this, &QLineEdit::textChanged, validator,
            [validator](const QString &text) { validator->accepted(text); });
}

void ByteLineEdit::setBytes(const std::string &bytes)
{
    m_original = bytes;
    m_originalText = cp932::decode(bytes);
    static_cast<Cp932Validator *>(const_cast<QValidator *>(validator()))->accepted(m_originalText);
    setText(m_originalText);
}

std::string ByteLineEdit::bytes() const
{
    const QString shown = text();
    if (shown == m_originalText)
        return m_original;
    std::string out;
    if (cp932::encode(shown, out))
        return out;
    // Only the program's own setText can get here (the validator refuses such typing):
    // encode what CP932 holds and mark every other character with "?".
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
