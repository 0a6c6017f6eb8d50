#pragma once

#include <string>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QCheckBox;
class QKeyEvent;
class QPushButton;
class RecentCombo;

// The replace dialog: the text to find and, below it, the text that replaces it, each an
// editable combo box with its own three recent entries; Tab goes from one to the other.
// Enter in either (or 置換) closes it with the two texts; ｷｬﾝｾﾙ or Esc closes it without,
// never with a question. A check box says whether the replacement runs from the current line
// down instead of over every line. Centred at every opening, like the find dialog.
//
// Reads replaceFindHistory and replaceWithHistory (into the combo boxes); writes nothing of
// the shared state: the main window takes the texts and keeps them in the histories.
class ReplaceDialog : public ModalWindow {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64;
    ReplaceDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // Fills both combo boxes from their histories and shows the dialog modally; true after
    // 置換 or Enter.
    bool run();
    // The texts as they stand now (CP932 bytes).
    std::string findText() const;
    std::string withText() const;
    // Only the current line and the lines below it.
    bool fromCurrentLine() const;

    void confirm();
    void cancel();

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    RecentCombo *m_find = nullptr;
    RecentCombo *m_with = nullptr;
    QCheckBox *m_fromCurrent = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
