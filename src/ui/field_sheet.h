#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <QScrollArea>

#include "core/document_state.h"

class ByteLineEdit;
class QLabel;
class QPushButton;
class QString;

// The form the record and new-file windows are built on: a scrolling sheet (ScrollBox1 over
// Sheet) whose top row holds the mode label (Label90) and the window's buttons, 75 pixels
// each from x 170, and below it up to 64 slots, one every 30 pixels: a title (Label01 …) and
// a byte field (Edit01 …) beside it. Buttons and slots are made in that order, which is the
// order of the tab chain.
class FieldSheet : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kSlots = DocumentState::kRecordSlots;

    struct Button {
        const char *name;
        const char *caption; // UTF-8
    };

    // How the sheet is sized inside the scroll area.
    enum class Sizing {
        // As wide as the view; its height ends below the last slot shown (showSlots).
        FollowsView,
        // A fixed sheet holding all the slots; the view scrolls over it both ways.
        Fixed,
    };

    // titleWidth is the width of the mode label and of every title.
    FieldSheet(int titleWidth, Sizing sizing, std::initializer_list<Button> buttons,
               QWidget *parent);

    QLabel *modeLabel() const { return m_modeLabel; }
    // The buttons in the order they were given.
    QPushButton *button(int i) const { return m_buttons.at(static_cast<std::size_t>(i)); }

    // Slot k, 1 .. kSlots.
    QLabel *title(int k) const { return m_titles.at(static_cast<std::size_t>(k)); }
    ByteLineEdit *field(int k) const { return m_fields.at(static_cast<std::size_t>(k)); }

    // The slot's title, which is also the name a screen reader gives its field.
    void setTitle(int k, const QString &title);
    // Slots 1 .. count shown, the others hidden.
    void showSlots(int count);
    // Every field this wide, from its fixed left edge.
    void setFieldWidth(int width);

private:
    QWidget *m_sheet = nullptr;
    QLabel *m_modeLabel = nullptr;
    std::vector<QPushButton *> m_buttons;
    std::array<QLabel *, kSlots + 1> m_titles{};
    std::array<ByteLineEdit *, kSlots + 1> m_fields{};
    Sizing m_sizing;
};
