#pragma once

#include "core/document_state.h"
#include "navigation/ask_dialog.h"
#include "platform/services.h"

// The jump dialog. Reads jumpHistory (into the combo box); writes jumpText only: the text of
// a good number on OK or Enter, empty on ｷｬﾝｾﾙ or Esc, untouched when closed any other way.
// The caller reads the combo box's text as well (entryText).
class JumpDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 5;
    static constexpr int kLastLine = 9999;
    JumpDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    // The combo box from jumpHistory, and the range under it.
    void fill() override;
    // A number 0 to 9999 closes the dialog; any other text keeps it open after its message.
    void confirm() override;
    void cancel() override;
};
