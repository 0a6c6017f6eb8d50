#pragma once

#include "core/document_state.h"
#include "navigation/ask_dialog.h"
#include "platform/services.h"

// The find dialog. Reads FindHistory (into the combo box); writes FindText only: the combo
// box's text on OK or Enter, empty on ｷｬﾝｾﾙ or Esc, untouched when the window is closed any
// other way.
class FindDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64;
    FindDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    // The combo box from FindHistory.
    void fill() override;
    void confirm() override;
    void cancel() override;
};
