#pragma once

#include <array>
#include <utility>

#include "core/document_state.h"
#include "platform/services.h"
#include "settings/settings_dialog.h"

class QCheckBox;

// The window-position dialog: which windows open where they were last closed. Reads and
// writes placementKept only, for the seven windows that have a placement record.
class WindowPositionDialog : public SettingsDialog {
    Q_OBJECT
public:
    static constexpr int kBoxes = 8;
    WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // The window number that the check box at index (0 first, in the order of the dialog)
    // stands for.
    int windowOfBox(int index) const { return m_positionBoxes.at(index).second; }

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    // The check boxes in the order of the dialog, each with its window number.
    std::array<std::pair<QCheckBox *, int>, kBoxes> m_positionBoxes{};
};
