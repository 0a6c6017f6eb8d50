/*
 * One check box carries confirmClosing: run() loads it through fill(), and save() writes it back
 * through storeControls().
 */
#include "settings/options_dialog.h"

#include <QCheckBox>
#include <QRect>

OptionsDialog::OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (各種設定)", parent)
{
    setObjectName(QStringLiteral("Form14"));
    m_confirmBox = addCheck("CheckCloseDialogDisp", "終了時の確認表示", QRect(20, 40, 350, 25));
}

void OptionsDialog::fill()
{
    m_confirmBox->setChecked(m_st.confirmClosing);
}

bool OptionsDialog::storeControls()
{
    // Esc goes by the stored setting, so an unsaved tick does not affect it.
    m_st.confirmClosing = m_confirmBox->isChecked();
    return true;
}

QWidget *OptionsDialog::firstControl()
{
    return m_confirmBox;
}
