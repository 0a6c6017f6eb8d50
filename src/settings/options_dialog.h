#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "settings/settings_dialog.h"

class QCheckBox;

// The miscellaneous dialog: whether Esc and the end of the program ask first. Reads and
// writes confirmClosing only.
class OptionsDialog : public SettingsDialog {
    Q_OBJECT
public:
    OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QCheckBox *m_confirmBox = nullptr;
};
