/*
 * Ties one check box to the placementKept flag of each listed window. The constructor pairs each
 * box with its window number, and fill() and storeControls() walk those pairs, so the order on
 * screen need not follow the window numbers.
 */
#include "settings/window_position_dialog.h"

#include <QByteArray>
#include <QCheckBox>
#include <QRect>

WindowPositionDialog::WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (画面位置保存設定)", parent)
{
    setObjectName(QStringLiteral("Form11"));
    // Row order sets the object names and the index windowOfBox() takes. Fewer rows than kBoxes
    // would still compile, leaving a null label and window number 0.
    const struct {
        const char *label;
        int left, top, window;
    } boxes[kBoxes] = {
        {"メイン", 20, 40, kWinMain},         {"閲覧/編集", 20, 70, kWinRecord},
        {"並順設定", 20, 100, kWinLineOrder}, {"項目設定", 20, 130, kWinItemSet},
        {"新規作成", 20, 160, kWinCreate},    {"並順結合", 220, 40, kWinMerge},
        {"型式変更", 220, 70, kWinConvert},   {"並替", 220, 100, kWinSort},
    };
    for (int i = 0; i < kBoxes; ++i) {
        // Names count from 1: index 0 gives CheckBox1.
        const QByteArray name = "CheckBox" + QByteArray::number(i + 1);
        m_positionBoxes[i] = {
            addCheck(name.constData(), boxes[i].label, QRect(boxes[i].left, boxes[i].top, 150, 25)),
            boxes[i].window};
    }
}

void WindowPositionDialog::fill()
{
    for (const auto &[box, window] : m_positionBoxes)
        box->setChecked(m_st.placementKept[window]);
}

bool WindowPositionDialog::storeControls()
{
    // Only the flags: the placements stay recorded, so a window ticked again opens where it
    // was last closed.
    for (const auto &[box, window] : m_positionBoxes)
        m_st.placementKept[window] = box->isChecked();
    return true;
}

QWidget *WindowPositionDialog::firstControl()
{
    return m_positionBoxes[0].first;
}
