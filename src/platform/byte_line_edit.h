#pragma once

#include <string>

#include <QLineEdit>

// A single-line edit over CP932 bytes. It keeps the bytes it was given and hands them back
// unchanged while the user has not edited the text; an edited text is encoded anew. Typed
// characters that CP932 cannot hold are refused, as is input past the maximum byte length.
class ByteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteLineEdit(QWidget *parent = nullptr);

    void setBytes(const std::string &bytes);
    std::string bytes() const;
    // Maximum length in CP932 bytes; 0 for none.
    void setMaxBytes(int maxBytes);
    int maxBytes() const { return m_maxBytes; }

private:
    std::string m_original;
    QString m_originalText;
    int m_maxBytes = 0;
};
