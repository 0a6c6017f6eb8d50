/*
 * Builds a scrolling form of numbered title and field pairs under a row of buttons, then lets its
 * owner label, show and resize them. The constructor makes every slot once; later calls only
 * change the existing widgets, so pointers to them stay valid. The sizing mode chosen at
 * construction decides whether hiding slots also shortens the scroll range.
 */
#include "ui/field_sheet.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "ui/byte_line_edit.h"
#include "ui/window_common.h"

namespace {

constexpr int kSlotPitch = 30;
constexpr int kFieldLeft = 170;
constexpr int kButtonLeft = 170;
constexpr int kButtonWidth = 75;

} // namespace

FieldSheet::FieldSheet(int titleWidth, Sizing sizing, std::initializer_list<Button> buttons,
                       QWidget *parent)
    : QScrollArea(parent), m_sizing(sizing)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    if (sizing == Sizing::FollowsView)
        setWidgetResizable(true);

    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("Sheet"));

    m_modeLabel = new QLabel(m_sheet);
    m_modeLabel->setObjectName(QStringLiteral("Label90"));
    m_modeLabel->setGeometry(5, 3, titleWidth, 20);

    int left = kButtonLeft;
    for (const Button &b : buttons) {
        m_buttons.push_back(windowButton(m_sheet, b.name, QString::fromUtf8(b.caption),
                                         QRect(left, 0, kButtonWidth, 25)));
        left += kButtonWidth;
    }

    for (int k = 1; k <= kSlots; ++k) {
        auto *title = new QLabel(m_sheet);
        title->setObjectName(QString::asprintf("Label%02d", k));
        // A title is the header's text as it stands, never markup.
        title->setTextFormat(Qt::PlainText);
        title->setGeometry(5, kSlotPitch * k, titleWidth, k == 1 ? 20 : 25);
        // Slots count from 1, so element 0 of both arrays stays null.
        m_titles[k] = title;

        auto *field = new ByteLineEdit(m_sheet);
        field->setObjectName(QString::asprintf("Edit%02d", k));
        field->setGeometry(kFieldLeft, kSlotPitch * k, 400, 26);
        m_fields[k] = field;
    }
    // A resizable sheet takes its width from the view, so only a minimum height is set; the fixed
    // one needs its full size here.
    if (sizing == Sizing::FollowsView)
        m_sheet->setMinimumHeight(kSlotPitch * kSlots + kSlotPitch);
    else
        m_sheet->resize(575, kSlotPitch * kSlots + 34);
    // The sheet was made without a parent; the scroll area takes ownership of it here.
    setWidget(m_sheet);
}

// k must be 1 to kSlots: the indexing is unchecked.
void FieldSheet::setTitle(int k, const QString &title)
{
    m_titles[k]->setText(title);
    m_fields[k]->setAccessibleName(title);
}

void FieldSheet::showSlots(int count)
{
    // Holds count limited to 0 .. kSlots. With 3 slots shown the minimum height becomes 3 * 30 +
    // 30 = 120; with none, 30 remains for the top row.
    int last = 0;
    for (int k = 1; k <= kSlots; ++k) {
        const bool visible = k <= count;
        m_titles[k]->setVisible(visible);
        m_fields[k]->setVisible(visible);
        if (visible)
            last = k;
    }
    // The scroll range ends below the last slot shown.
    if (m_sizing == Sizing::FollowsView)
        m_sheet->setMinimumHeight(kSlotPitch * last + kSlotPitch);
}

void FieldSheet::setFieldWidth(int width)
{
    width = std::max(0, width);
    for (int k = 1; k <= kSlots; ++k)
        m_fields[k]->resize(width, m_fields[k]->height());
}
