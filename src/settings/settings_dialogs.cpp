/*
 * Builds the settings dialogs over one shared DocumentState. Each constructor creates its
 * controls, and run then has fill copy the settings into them, gives one the focus and shows the
 * window. While it is open the user's edits live in the widgets alone. The 保存 button and Enter in
 * a number field both end in save, which closes the window only when the dialog's storeControls
 * returns true.
 */
#include "settings/settings_dialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/whole_number.h"
#include "ui/byte_line_edit.h"
#include "platform/codec.h"
#include "ui/window_common.h"

namespace {

const char *const kWidthRange = "   項目幅の設定が範囲外です。           ";
constexpr int kControlFont = 19;

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, QRect rect)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    // The labels keep their designed places; where the desktop's font is wider than the
    // one they were drawn for, a smaller size keeps the whole text in view.
    int size = kControlFont;
    l->setFont(uiFont(size));
    // Each pass sets the next smaller font before sizeHint is asked again. The size goes from 19
    // down to 11 at the least; at 11 the loop ends even if the text is still too wide.
    while (size > 11 && l->sizeHint().width() > rect.width())
        l->setFont(uiFont(--size));
    return l;
}

// The label must exist first, since its text becomes the field's accessible name. The field is not
// passed to watchKeys here, so each caller has to do that itself.
ByteLineEdit *makeEdit(QWidget *parent, QRect rect, int maxBytes, QLabel *label)
{
    auto *e = new ByteLineEdit(parent);
    e->setObjectName(QStringLiteral("Edit1"));
    e->setGeometry(rect);
    e->setFont(uiFont(kControlFont));
    e->setMaxBytes(maxBytes);
    e->setAccessibleName(label->text());
    label->setBuddy(e);
    return e;
}

} // namespace

SettingsDialog::SettingsDialog(DocumentState &st, Platform &pf, const char *caption,
                               QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
{
    setWindowTitle(QString::fromUtf8(caption));
    // Bordered as a dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Child widgets inherit this font unless they set their own, so the controls are each given
    // kControlFont.
    setFont(uiFont(12));
    setFixedSize(392, 193);

    // The panel covers the top 25 pixels; the dialogs place their own controls below it.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(0, 0, 392, 25);
    // Enter is the dialog's own key: it presses the button that has the focus, and no
    // default button catches it on a check box.
    m_cancelButton =
        windowButton(m_panel, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"), QRect(0, 0, 100, 25));
    m_saveButton =
        windowButton(m_panel, "BtnSave", QString::fromUtf8("保存(&S)"), QRect(100, 0, 100, 25));
    for (QPushButton *button : {m_cancelButton, m_saveButton})
        button->setFont(uiFont(kControlFont));
    wire(m_cancelButton, &SettingsDialog::cancel);
    wire(m_saveButton, &SettingsDialog::save);
}

QCheckBox *SettingsDialog::addCheck(const char *name, const char *label, QRect rect)
{
    auto *c = new QCheckBox(QString::fromUtf8(label), this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(rect);
    c->setFont(uiFont(kControlFont));
    // Without this, Esc and Enter pressed on the box would not come to handleKey.
    watchKeys(c);
    return c;
}

bool SettingsDialog::run()
{
    // This must come before the selection below, because setting a line edit's text drops its
    // selection.
    fill();
    QWidget *first = firstControl();
    first->setFocus(Qt::OtherFocusReason);
    // A count typed at once replaces the one shown.
    if (auto *edit = qobject_cast<QLineEdit *>(first))
        edit->selectAll();
    return showModal() == QDialog::Accepted;
}

void SettingsDialog::cancel()
{
    reject();
}

void SettingsDialog::save()
{
    if (storeControls())
        accept();
}

bool SettingsDialog::handleKey(QObject *watched, QKeyEvent *event)
{
    // No Ctrl+[ here: these dialogs keep their size.
    switch (event->key()) {
    case Qt::Key_Escape:
        // いいえ keeps the dialog open with what the user changed, still unsaved.
        if (mayReturnToList(m_st, m_pf.messages))
            reject();
        // Reported as used even after いいえ; otherwise the key would be left to QDialog, which
        // closes on Esc by itself.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The cast matches a number field in whichever dialog is open, so the frame need not know
        // the field. A check box matches neither branch, and its Enter is used up without effect.
        if (watched == m_cancelButton)
            cancel();
        else if (watched == m_saveButton || qobject_cast<ByteLineEdit *>(watched))
            save();
        return true;
    default:
        return false;
    }
}

// ---- window positions ------------------------------------------------------------------

WindowPositionDialog::WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (画面位置保存設定)", parent)
{
    setObjectName(QStringLiteral("Form11"));
    // The order of the rows counts: row i becomes CheckBox i+1 and answers windowOfBox(i), and row
    // 0 gets the focus. Row 5, 並順結合, is thus CheckBox6 and stands for kWinMerge.
    const struct {
        const char *label;
        int left, top, window;
    } boxes[kBoxes] = {
        {"メイン", 20, 40, kWinMain},        {"閲覧/編集", 20, 70, kWinRecord},
        {"並順設定", 20, 100, kWinLineOrder}, {"項目設定", 20, 130, kWinItemSet},
        {"新規作成", 20, 160, kWinCreate},    {"並順結合", 220, 40, kWinMerge},
        {"型式変更", 220, 70, kWinConvert},
    };
    for (int i = 0; i < kBoxes; ++i) {
        const QByteArray name = "CheckBox" + QByteArray::number(i + 1);
        m_positionBoxes[i] = {addCheck(name.constData(), boxes[i].label,
                                QRect(boxes[i].left, boxes[i].top, 150, 25)),
                       boxes[i].window};
    }
}

void WindowPositionDialog::fill()
{
    // PosMem is indexed by the window number stored with the box, not by the box's place in the
    // dialog.
    for (const auto &[box, window] : m_positionBoxes)
        box->setChecked(m_st.PosMem[window]);
}

bool WindowPositionDialog::storeControls()
{
    // Only the flags: the placements stay recorded, so a window ticked again opens where it
    // was last closed.
    for (const auto &[box, window] : m_positionBoxes)
        m_st.PosMem[window] = box->isChecked();
    return true;
}

QWidget *WindowPositionDialog::firstControl()
{
    return m_positionBoxes[0].first;
}

// ---- file history ----------------------------------------------------------------------

HistorySettingsDialog::HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (ﾌｧｲﾙ履歴設定)", parent)
{
    setObjectName(QStringLiteral("Form12"));
    m_countLabel = makeLabel(this, "Label1", "履歴個数", QRect(100, 40, 64, 18));
    m_countRangeLabel = makeLabel(this, "Label2", "(0-9 : 0 は履歴項目のｸﾘｱ)", QRect(100, 70, 195, 18));
    // The limit of one byte leaves room for a single digit.
    m_countEdit = makeEdit(this, QRect(200, 32, 121, 26), 1, m_countLabel);
    watchKeys(m_countEdit);
}

void HistorySettingsDialog::fill()
{
    m_countEdit->setBytes(std::to_string(m_st.HistoryMax));
}

bool HistorySettingsDialog::storeControls()
{
    const std::optional<std::int32_t> n = parseWholeNumber(m_countEdit->bytes());
    // A missing or out-of-range number leaves HistoryMax as it was, and the function still returns
    // true, so the dialog closes.
    if (n && *n >= 0 && *n <= DocumentState::kHistorySlots)
        m_st.HistoryMax = static_cast<std::int16_t>(*n);
    return true;
}

QWidget *HistorySettingsDialog::firstControl()
{
    // Being a line edit, it has its text selected by run. That matters here: with one digit in it
    // the field is full, and a second digit is refused unless it replaces the first.
    return m_countEdit;
}

// ---- grid display ----------------------------------------------------------------------

GridSettingsDialog::GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (グリッド表示設定)", parent)
{
    setObjectName(QStringLiteral("Form13"));
    m_gridDisplayBox = addCheck("CheckGridDisp", "グリッド表示を行う", QRect(20, 40, 350, 25));
    m_resumeWidthsBox = addCheck("CheckGridResum", "項目幅を前回の幅と同じにする", QRect(20, 70, 350, 25));
    m_saveWidthsBox =
        addCheck("CheckGridWidthSave", "終了時に項目幅を自動保存", QRect(20, 100, 350, 25));
    m_widthLabel = makeLabel(this, "Label1", "項目幅の既定値(16-256)", QRect(40, 135, 200, 18));
    // Three bytes are enough for 256 but also let in 999, so storeControls still has to check the
    // range.
    m_widthEdit = makeEdit(this, QRect(250, 130, 121, 26), 3, m_widthLabel);
    watchKeys(m_widthEdit);
}

void GridSettingsDialog::fill()
{
    m_gridDisplayBox->setChecked(m_st.GridDisp);
    m_resumeWidthsBox->setChecked(m_st.GridResum);
    m_saveWidthsBox->setChecked(m_st.GridWidthSave);
    m_widthEdit->setBytes(std::to_string(m_st.GridColWidth));
}

bool GridSettingsDialog::storeControls()
{
    // Both checks come before the first write to m_st, so a false return leaves every setting as
    // it was, the check boxes' included.
    const std::optional<std::int32_t> n =
        convertWholeNumber(m_widthEdit->bytes(), m_widthEdit->text().toStdString(), m_pf.messages);
    if (!n)
        return false;
    // Both limits are allowed: 16 and 256 pass, while 15 and 257 bring the warning and keep the
    // dialog open for another try.
    if (*n < kMinWidth || *n > kMaxWidth) {
        m_pf.messages.show(MsgKind::Warning, kWidthRange, MsgButtons::Abort);
        return false;
    }
    // The range check above ensures that the value fits in 16 bits.
    m_st.GridColWidth = static_cast<std::int16_t>(*n);
    m_st.GridDisp = m_gridDisplayBox->isChecked();
    m_st.GridResum = m_resumeWidthsBox->isChecked();
    m_st.GridWidthSave = m_saveWidthsBox->isChecked();
    // The grid is filled anew the next time it is shown, with the new settings.
    m_st.GridLoaded = false;
    return true;
}

QWidget *GridSettingsDialog::firstControl()
{
    // Not a line edit, so run selects nothing, and Enter does nothing until the focus moves on.
    return m_gridDisplayBox;
}

// ---- miscellaneous ---------------------------------------------------------------------

OptionsDialog::OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (各種設定)", parent)
{
    setObjectName(QStringLiteral("Form14"));
    m_confirmBox =
        addCheck("CheckCloseDialogDisp", "終了時の確認表示", QRect(20, 40, 350, 25));
}

void OptionsDialog::fill()
{
    m_confirmBox->setChecked(m_st.ConfirmDialogs);
}

bool OptionsDialog::storeControls()
{
    // Until this runs, Esc in this very dialog goes by the stored flag, not by what the box shows.
    m_st.ConfirmDialogs = m_confirmBox->isChecked();
    return true;
}

QWidget *OptionsDialog::firstControl()
{
    return m_confirmBox;
}
