#pragma once

#include <array>
#include <string>

#include <QComboBox>

#include "core/document_state.h"

class ByteLineEdit;

// The editable combo box of the find and jump dialogs: a byte edit with a drop-down list of
// the three most recent entries, empty ones included. An entry chosen from the list comes
// back as the bytes it was given; typed text is encoded anew.
class RecentCombo : public QComboBox {
    Q_OBJECT
public:
    explicit RecentCombo(int maxBytes, QWidget *parent = nullptr);

    // One entry for each slot of a find or jump history; slot 0 is not used.
    using Recent = std::array<std::string, DocumentState::kFindHistory + 1>;

    // The list becomes exactly entries 1, 2, 3 of recent, and the text entry 1.
    void setRecent(const Recent &recent);
    // The text as it stands now, as CP932 bytes.
    std::string bytes() const;
    ByteLineEdit *edit() const { return m_edit; }
    // The name a screen reader gives the combo box and the text inside it alike.
    void setEntryName(const QString &name);

private:
    ByteLineEdit *m_edit = nullptr;
    Recent m_recent{};
};
