#pragma once

#include "core/document_state.h"
#include "navigation/ask_dialog.h"
#include "platform/services.h"

class QCheckBox;

// The find dialog. Reads findHistory (into the combo box) and findFoldsWidth (into its check
// box); writes findText: the combo box's text on OK or Enter, empty on ｷｬﾝｾﾙ or Esc,
// untouched when the window is closed any other way; and findFoldsWidth from the check box on
// OK or Enter only. Find, find list and (through the fields) find again and find previous
// share it.
class FindDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64;
    FindDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    // Captioned "Celdo (検索一覧)" when it asks for the find list's text, "Celdo (検索)"
    // otherwise.
    void setForList(bool forList);

private:
    // The combo box from findHistory, the check box from findFoldsWidth.
    void fill() override;
    void confirm() override;
    void cancel() override;

    QCheckBox *m_foldWidth = nullptr;
};
