#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "settings/settings_dialog.h"

class ByteLineEdit;
class QLabel;

// The file-history dialog: how many entries the history keeps (0 clears it). Reads and
// writes recentFilesShown only; a count that is not a number 0 to 9 is ignored without a message,
// and the dialog closes either way.
class HistorySettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QLabel *m_countLabel = nullptr;
    QLabel *m_countRangeLabel = nullptr;
    ByteLineEdit *m_countEdit = nullptr;
};
