/*
 * Shows the grid settings held in DocumentState and writes them back on a save. fill() copies the
 * state into the controls, and storeControls() copies them back and tells by its result whether it
 * did. The save is all or nothing: both checks on the width come before the first write, so a
 * refused width leaves the check boxes' settings unchanged too.
 */
#include "settings/grid_settings_dialog.h"

#include <cstdint>
#include <optional>
#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QRect>

#include "core/grid_widths.h"
#include "core/whole_number.h"
#include "ui/byte_line_edit.h"

namespace {

const char *const kWidthRange = "   項目幅の設定が範囲外です。           ";

} // namespace

GridSettingsDialog::GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (グリッド表示設定)", parent)
{
    setObjectName(QStringLiteral("Form13"));
    m_gridDisplayBox = addCheck("CheckGridDisp", "グリッド表示を行う", QRect(20, 40, 350, 25));
    m_resumeWidthsBox = addCheck("CheckGridResum", "項目幅を前回の幅と同じにする",
                                 QRect(20, 70, 350, 25));
    m_saveWidthsBox = addCheck("CheckGridWidthSave", "終了時に項目幅を自動保存",
                               QRect(20, 100, 350, 25));
    m_widthLabel = addLabel("Label1", "項目幅の既定値(16-256)", QRect(40, 135, 200, 18));
    m_widthEdit = addNumberEdit(QRect(250, 130, 121, 26), 3, m_widthLabel);
}

void GridSettingsDialog::fill()
{
    m_gridDisplayBox->setChecked(m_st.gridFillsWhenShown);
    m_resumeWidthsBox->setChecked(m_st.gridResumesWidths);
    m_saveWidthsBox->setChecked(m_st.gridSavesWidthsAtExit);
    m_widthEdit->setBytes(std::to_string(m_st.gridColumnWidth));
}

bool GridSettingsDialog::storeControls()
{
    // Input that does not convert ends the save here, before the range check and its message.
    const std::optional<std::int32_t> n = convertWholeNumber(
        m_widthEdit->bytes(), m_widthEdit->text().toStdString(), m_pf.messages);
    if (!n)
        return false;
    // Both limits are valid widths: 16 and 256 pass, 15 and 257 are refused.
    if (*n < kMinColumnWidth || *n > kMaxColumnWidth) {
        m_pf.messages.show(MsgKind::Warning, kWidthRange, MsgButtons::Abort);
        return false;
    }
    // The range check above makes this narrowing to 16 bits lossless.
    m_st.gridColumnWidth = static_cast<std::int16_t>(*n);
    m_st.gridFillsWhenShown = m_gridDisplayBox->isChecked();
    m_st.gridResumesWidths = m_resumeWidthsBox->isChecked();
    m_st.gridSavesWidthsAtExit = m_saveWidthsBox->isChecked();
    // The grid is filled anew the next time it is shown, with the new settings.
    m_st.gridFilled = false;
    return true;
}

QWidget *GridSettingsDialog::firstControl()
{
    return m_gridDisplayBox;
}
