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

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, int left)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 0, 100, 25);
    b->setFont(uiFont(kControlFont));
    // Enter is the dialog's own key: it presses the button that has the focus, and no
    // default button catches it on a check box.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, QRect rect)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(rect);
    // The labels keep their designed places; where the desktop's font is wider than the
    // one they were drawn for, a smaller size keeps the whole text in view.
    int size = kControlFont;
    l->setFont(uiFont(size));
    while (size > 11 && l->sizeHint().width() > rect.width())
        l->setFont(uiFont(--size));
    return l;
}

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
    : QDialog(parent), m_st(st), m_pf(pf)
{
    setWindowTitle(QString::fromUtf8(caption));
    // Bordered as a dialog: a caption and a close box, no sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(uiFont(12));
    setFixedSize(392, 193);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 392, 25);
    BtnCancel = makeButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0);
    BtnSave = makeButton(Panel1, "BtnSave", "保存(&S)", 100);
    watch(BtnCancel);
    watch(BtnSave);
    connect(BtnCancel, &QPushButton::clicked, this, &SettingsDialog::BtnCancelClick);
    connect(BtnSave, &QPushButton::clicked, this, &SettingsDialog::BtnSaveClick);
}

QCheckBox *SettingsDialog::addCheck(const char *name, const char *label, QRect rect)
{
    auto *c = new QCheckBox(QString::fromUtf8(label), this);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(rect);
    c->setFont(uiFont(kControlFont));
    watch(c);
    return c;
}

void SettingsDialog::watch(QWidget *w)
{
    w->installEventFilter(this);
}

bool SettingsDialog::FormDisp()
{
    fill();
    QWidget *first = firstControl();
    first->setFocus(Qt::OtherFocusReason);
    // A count typed at once replaces the one shown.
    if (auto *edit = qobject_cast<QLineEdit *>(first))
        edit->selectAll();
    return m_pf.modal.exec(*this) == QDialog::Accepted;
}

void SettingsDialog::BtnCancelClick()
{
    reject();
}

void SettingsDialog::BtnSaveClick()
{
    if (save())
        accept();
}

bool SettingsDialog::FormKeyDown(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // いいえ keeps the dialog open with what the user changed, still unsaved.
        if (mayReturnToList(m_st, m_pf.messages))
            reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == BtnCancel)
            BtnCancelClick();
        else if (watched == BtnSave || qobject_cast<ByteLineEdit *>(watched))
            BtnSaveClick();
        return true;
    default:
        return false;
    }
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself follow the same rule, so Esc never closes it past
    // the question.
    if (!FormKeyDown(this, event))
        QDialog::keyPressEvent(event);
}

// ---- window positions ------------------------------------------------------------------

WindowPositionDialog::WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (画面位置保存設定)", parent)
{
    setObjectName(QStringLiteral("Form11"));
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
        CheckPos[i] = {addCheck(name.constData(), boxes[i].label,
                                QRect(boxes[i].left, boxes[i].top, 150, 25)),
                       boxes[i].window};
    }
}

void WindowPositionDialog::fill()
{
    for (const auto &[box, window] : CheckPos)
        box->setChecked(m_st.PosMem[window]);
}

bool WindowPositionDialog::save()
{
    // Only the flags: the placements stay recorded, so a window ticked again opens where it
    // was last closed.
    for (const auto &[box, window] : CheckPos)
        m_st.PosMem[window] = box->isChecked();
    return true;
}

QWidget *WindowPositionDialog::firstControl()
{
    return CheckPos[0].first;
}

// ---- file history ----------------------------------------------------------------------

HistorySettingsDialog::HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (ﾌｧｲﾙ履歴設定)", parent)
{
    setObjectName(QStringLiteral("Form12"));
    Label1 = makeLabel(this, "Label1", "履歴個数", QRect(100, 40, 64, 18));
    Label2 = makeLabel(this, "Label2", "(0-9 : 0 は履歴項目のｸﾘｱ)", QRect(100, 70, 195, 18));
    Edit1 = makeEdit(this, QRect(200, 32, 121, 26), 1, Label1);
    watch(Edit1);
}

void HistorySettingsDialog::fill()
{
    Edit1->setBytes(std::to_string(m_st.HistoryMax));
}

bool HistorySettingsDialog::save()
{
    const std::optional<std::int32_t> n = parseWholeNumber(Edit1->bytes());
    if (n && *n >= 0 && *n <= DocumentState::kHistorySlots)
        m_st.HistoryMax = static_cast<std::int16_t>(*n);
    return true;
}

QWidget *HistorySettingsDialog::firstControl()
{
    return Edit1;
}

// ---- grid display ----------------------------------------------------------------------

GridSettingsDialog::GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (グリッド表示設定)", parent)
{
    setObjectName(QStringLiteral("Form13"));
    CheckGridDisp = addCheck("CheckGridDisp", "グリッド表示を行う", QRect(20, 40, 350, 25));
    CheckGridResum = addCheck("CheckGridResum", "項目幅を前回の幅と同じにする", QRect(20, 70, 350, 25));
    CheckGridWidthSave =
        addCheck("CheckGridWidthSave", "終了時に項目幅を自動保存", QRect(20, 100, 350, 25));
    Label1 = makeLabel(this, "Label1", "項目幅の既定値(16-256)", QRect(40, 135, 200, 18));
    Edit1 = makeEdit(this, QRect(250, 130, 121, 26), 3, Label1);
    watch(Edit1);
}

void GridSettingsDialog::fill()
{
    CheckGridDisp->setChecked(m_st.GridDisp);
    CheckGridResum->setChecked(m_st.GridResum);
    CheckGridWidthSave->setChecked(m_st.GridWidthSave);
    Edit1->setBytes(std::to_string(m_st.GridColWidth));
}

bool GridSettingsDialog::save()
{
    const std::optional<std::int32_t> n =
        convertWholeNumber(Edit1->bytes(), Edit1->text().toStdString(), m_pf.messages);
    if (!n)
        return false;
    if (*n < kMinWidth || *n > kMaxWidth) {
        m_pf.messages.show(MsgKind::Warning, kWidthRange, MsgButtons::Abort);
        return false;
    }
    m_st.GridColWidth = static_cast<std::int16_t>(*n);
    m_st.GridDisp = CheckGridDisp->isChecked();
    m_st.GridResum = CheckGridResum->isChecked();
    m_st.GridWidthSave = CheckGridWidthSave->isChecked();
    // The grid is filled anew the next time it is shown, with the new settings.
    m_st.GridLoaded = false;
    return true;
}

QWidget *GridSettingsDialog::firstControl()
{
    return CheckGridDisp;
}

// ---- miscellaneous ---------------------------------------------------------------------

OptionsDialog::OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : SettingsDialog(st, pf, "Celdo (各種設定)", parent)
{
    setObjectName(QStringLiteral("Form14"));
    CheckCloseDialogDisp =
        addCheck("CheckCloseDialogDisp", "終了時の確認表示", QRect(20, 40, 350, 25));
}

void OptionsDialog::fill()
{
    CheckCloseDialogDisp->setChecked(m_st.ConfirmDialogs);
}

bool OptionsDialog::save()
{
    m_st.ConfirmDialogs = CheckCloseDialogDisp->isChecked();
    return true;
}

QWidget *OptionsDialog::firstControl()
{
    return CheckCloseDialogDisp;
}
