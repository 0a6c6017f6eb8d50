/*
 * Edits the number of recent files shown, copying it from DocumentState into one number field and
 * back on a save.
 */
#include "settings/history_settings_dialog.h"

#include <cstdint>
#include <optional>
#include <string>

#include <QLabel>
#include <QRect>

#include "core/whole_number.h"
#include "ui/byte_line_edit.h"

HistorySettingsDialog::HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (ﾌｧｲﾙ履歴設定)", parent)
{
    setObjectName(QStringLiteral("Form12"));
    m_countLabel = addLabel("Label1", "履歴個数", QRect(100, 40, 64, 18));
    m_countRangeLabel = addLabel("Label2", "(0-9 : 0 は履歴項目のｸﾘｱ)", QRect(100, 70, 195, 18));
    m_countEdit = addNumberEdit(QRect(200, 32, 121, 26), 1, m_countLabel);
}

void HistorySettingsDialog::fill()
{
    m_countEdit->setBytes(std::to_string(m_st.recentFilesShown));
}

bool HistorySettingsDialog::storeControls()
{
    const std::optional<std::int32_t> n = parseWholeNumber(m_countEdit->bytes());
    // Input that is no number, or lies outside 0 to kHistorySlots, keeps the stored count without
    // a message, and the result is still true. 0 is a valid count.
    if (n && *n >= 0 && *n <= DocumentState::kHistorySlots)
        m_st.recentFilesShown = static_cast<std::int16_t>(*n);
    return true;
}

QWidget *HistorySettingsDialog::firstControl()
{
    return m_countEdit;
}
