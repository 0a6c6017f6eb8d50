#pragma once

#include <string>

#include <QLineEdit>

// A single-line edit over CP932 bytes. It keeps the bytes it was given and hands them back
// unchanged while the user has not edited the text; of an edited text only the changed part
// is encoded anew. The field refuses, typed or pasted (a paste as a whole), what a line of the
// document must not hold or would not give back: control characters (TAB aside), characters
// CP932 cannot hold (the private-use characters that show the bytes kept from a file among
// them: only the bytes themselves stay, where the user did not edit), characters that would
// read back as other text next to a byte that is no CP932, and input past the maximum byte
// length. Each refusal beeps and says why in a tooltip
// beside the field. The JIS forms that input methods type (〜 U+301C, − U+2212 …) are taken as
// the one CP932 character they stand for and shown as that. An LF the program gave (a CR file
// may hold one inside an item) shows as ↵, as in the main list, and stays an LF.
class ByteLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Refusal { None, ControlCharacter, NotCp932, ReadsBackOtherwise, TooLong };

    explicit ByteLineEdit(QWidget *parent = nullptr);

    void setBytes(const std::string &bytes);
    std::string bytes() const;
    // Maximum length in CP932 bytes; 0 for none.
    void setMaxBytes(int maxBytes);
    int maxBytes() const { return m_maxBytes; }

    // Whether the field would take the text as an edit of what it was given, with the text
    // turned into its stored form; the reason when not.
    Refusal judge(QString &text) const;
    // The words of the last refusal shown, empty before the first.
    QString lastRefusalText() const { return m_lastRefusalText; }
    static QString refusalText(Refusal why, int maxBytes);

private:
    void showRefusal();

    std::string m_original;
    QString m_originalText;
    // The same as the field shows it: an LF as the list's mark.
    QString m_shownText;
    int m_maxBytes = 0;
    int m_acceptedLength = 0;
    mutable Refusal m_pendingRefusal = Refusal::None;
    QString m_lastRefusalText;
    bool m_refusalShown = false;
};
