#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "settings/settings_dialog.h"

class ByteLineEdit;
class QCheckBox;
class QLabel;

// The grid display dialog: grid display on or off, remembered widths, saving widths at the end, and
// the default column width 16 to 256 (kMinColumnWidth to kMaxColumnWidth). Reads and writes
// gridFillsWhenShown, gridResumesWidths, gridSavesWidthsAtExit and gridColumnWidth; a save also
// clears gridFilled, so the grid is filled anew with the new settings.
class GridSettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QCheckBox *m_gridDisplayBox = nullptr;
    QCheckBox *m_resumeWidthsBox = nullptr;
    QCheckBox *m_saveWidthsBox = nullptr;
    QLabel *m_widthLabel = nullptr;
    ByteLineEdit *m_widthEdit = nullptr;
};
