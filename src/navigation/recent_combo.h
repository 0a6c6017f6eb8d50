#pragma once

#include <array>
#include <string>

#include <QComboBox>

class ByteLineEdit;

// The editable combo box of the find and jump dialogs: a byte edit with a drop-down list of
// the three most recent entries, empty ones included. An entry chosen from the list comes
// back as the bytes it was given; typed text is encoded anew.
class RecentCombo : public QComboBox {
    Q_OBJECT
public:
    explicit RecentCombo(int maxBytes, QWidget *parent = nullptr);

    // The list becomes exactly entries 1, 2, 3 of recent, and the text entry 1.
    void setRecent(const std::array<std::string, 4> &recent);
    // The text as it stands now, as CP932 bytes.
    std::string bytes() const;
    ByteLineEdit *edit() const { return m_edit; }

private:
    ByteLineEdit *m_edit = nullptr;
    std::array<std::string, 4> m_recent{};
};
