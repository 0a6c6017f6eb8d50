#include "records/record_window.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/placement.h"
#include "ui/window_common.h"
#include "core/line_check.h"
#include "core/record_fields.h"
#include "ui/byte_line_edit.h"
#include "platform/codec.h"
#include "records/zoom_window.h"

namespace {

const char *const kCaption = "Celdo (閲覧 / 編集)";
const char *const kEditMode = "編集モード";
const char *const kSaveQuestion = "    保存しますか。              ";
const char *const kLineTooLong = "   文字数は最大で２５５文字です。           ";

constexpr int kEditLeft = 170;
// The edits end this far from the window's right edge, whatever its width.
constexpr int kEditMargin = 210;

QString slotName(const char *kind, int k)
{
    return QString::asprintf("%s%02d", kind, k);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, int left)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 0, 75, 25);
    // Enter belongs to the window's own key table, never to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

RecordWindow::RecordWindow(DocumentState &st, Platform &pf, ZoomWindow &zoom, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf), m_zoom(zoom)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 415);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll);

    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("Sheet"));

    Label90 = new QLabel(m_sheet);
    Label90->setObjectName(QStringLiteral("Label90"));
    Label90->setGeometry(5, 3, 150, 20);

    // Created in the order of the tab chain: the buttons left to right, then the slots.
    BtnCancel = makeButton(m_sheet, "BtnCancel", QStringLiteral("ｷｬﾝｾﾙ"), 170);
    BtnPrev = makeButton(m_sheet, "BtnPrev", QStringLiteral("前項(&T)"), 245);
    BtnNext = makeButton(m_sheet, "BtnNext", QStringLiteral("後項(&V)"), 320);
    BtnEdit = makeButton(m_sheet, "BtnEdit", QStringLiteral("編集(&E)"), 395);
    BtnSave = makeButton(m_sheet, "BtnSave", QStringLiteral("保存(&S)"), 470);

    for (int k = 1; k <= kSlots; ++k) {
        auto *label = new QLabel(m_sheet);
        label->setObjectName(slotName("Label", k));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(5, 30 * k, 150, k == 1 ? 20 : 25);
        m_labels[k] = label;

        auto *edit = new ByteLineEdit(m_sheet);
        edit->setObjectName(slotName("Edit", k));
        edit->setGeometry(kEditLeft, 30 * k, 400, 26);
        edit->installEventFilter(this);
        m_edits[k] = edit;
    }
    m_sheet->setMinimumHeight(30 * kSlots + 30);
    m_scroll->setWidget(m_sheet);

    for (QPushButton *button : {BtnCancel, BtnPrev, BtnNext, BtnEdit, BtnSave})
        button->installEventFilter(this);
    connect(BtnCancel, &QPushButton::clicked, this, &RecordWindow::BtnCancelClick);
    connect(BtnPrev, &QPushButton::clicked, this, &RecordWindow::BtnPrevClick);
    connect(BtnNext, &QPushButton::clicked, this, &RecordWindow::BtnNextClick);
    connect(BtnEdit, &QPushButton::clicked, this, &RecordWindow::BtnEditClick);
    connect(BtnSave, &QPushButton::clicked, this, &RecordWindow::BtnSaveClick);

    BaseCaption = windowTitle().toStdString();
}

ByteLineEdit *RecordWindow::edit(int k) const
{
    return k >= 1 && k <= kSlots ? m_edits[k] : nullptr;
}

QLabel *RecordWindow::label(int k) const
{
    return k >= 1 && k <= kSlots ? m_labels[k] : nullptr;
}

bool RecordWindow::fillTitles()
{
    TitleLengths shown{};
    if (!fillTitleTable(m_st, m_pf.messages, &shown))
        return false;
    for (int k = 1; k <= kSlots; ++k) {
        const QString title = cp932::decode(std::string_view(m_st.TitleKoumoku[k]).substr(0, shown[k]));
        m_labels[k]->setText(title);
        // A screen reader names each field by its title.
        m_edits[k]->setAccessibleName(title);
    }
    return true;
}

bool RecordWindow::fillItems()
{
    if (!fillItemTable(m_st, m_pf.messages))
        return false;
    // Every field gets its text as bytes, so that what the user leaves alone goes back into
    // the line exactly as it came.
    for (int k = 1; k <= kSlots; ++k)
        m_edits[k]->setBytes(m_st.EditKoumoku[k]);
    return true;
}

void RecordWindow::TitleKoumokuSet()
{
    fillTitles();
}

void RecordWindow::EditKoumokuSet()
{
    // The fields now show the record CurrentRow names, or, after a refusal, still the former
    // one while CurrentRow names the refused line.
    m_rejectedLine = !fillItems();
}

void RecordWindow::EditBoxReadOnlyTrue()
{
    for (int k = 1; k <= kSlots; ++k)
        m_edits[k]->setReadOnly(true);
}

void RecordWindow::EditBoxReadOnlyFalse()
{
    for (int k = 1; k <= m_st.KoumokuCount && k <= kSlots; ++k)
        m_edits[k]->setReadOnly(false);
}

void RecordWindow::DispKoumokuSet()
{
    int shown = 0;
    for (int k = 1; k <= kSlots; ++k) {
        const bool visible = k <= m_st.KoumokuCount;
        m_labels[k]->setVisible(visible);
        m_edits[k]->setVisible(visible);
        if (visible)
            shown = k;
    }
    // The scroll range ends below the last slot shown.
    m_sheet->setMinimumHeight(30 * shown + 30);
}

void RecordWindow::setPositionCaption()
{
    setWindowTitle(QString::fromStdString(BaseCaption) + QStringLiteral("    ") +
                   displayPath(m_st.FileName) + QStringLiteral("    ") +
                   QStringLiteral("現在位置") + QStringLiteral(" : ") +
                   QString::asprintf("%5d", static_cast<int>(m_st.CurrentRow)));
}

void RecordWindow::moveTo(int row)
{
    const int last = static_cast<int>(m_st.FileLines.size()) - 1;
    if (row > last)
        row = last;
    if (row < 0)
        row = 0;
    m_st.CurrentRow = static_cast<std::int16_t>(row);
    TitleKoumokuSet();
    EditKoumokuSet();
    setPositionCaption();
}

void RecordWindow::BtnCancelClick()
{
    reject();
}

void RecordWindow::BtnPrevClick()
{
    moveTo(m_st.CurrentRow - 1);
}

void RecordWindow::BtnNextClick()
{
    moveTo(m_st.CurrentRow + 1);
}

void RecordWindow::BtnEditClick()
{
    EditBoxReadOnlyFalse();
    Label90->setText(QString::fromUtf8(kEditMode));
    BtnSave->setEnabled(true);
    if (focusWidget() == BtnEdit)
        BtnCancel->setFocus(Qt::OtherFocusReason);
    BtnEdit->setEnabled(false);
}

void RecordWindow::BtnSaveClick()
{
    const int row = m_st.CurrentRow;
    if (m_rejectedLine) {
        // The fields hold the record shown before the refused line; writing them would put
        // another record's texts in its place.
        m_pf.messages.show(MsgKind::Warning,
                           "   " + std::to_string(row) +
                               " 行目は行の検査で拒否されたため，保存できません。           ",
                           MsgButtons::Abort);
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= m_st.FileLines.size())
        return;

    std::string line;
    for (int k = 1; k <= m_st.KoumokuCount && k <= kSlots; ++k) {
        if (k > 1)
            line += ',';
        line += m_edits[k]->bytes();
    }
    if (line.size() > kMaxLineBytes) {
        m_pf.messages.show(MsgKind::Warning, kLineTooLong, MsgButtons::Abort);
        return;
    }
    m_st.Changed = true;
    m_st.FileLines[row] = std::move(line);
    accept();
}

void RecordWindow::MemoDispClick()
{
    QWidget *focused = focusWidget();
    for (int k = 1; k <= kSlots; ++k) {
        if (m_edits[k] == focused) {
            m_zoom.setText(m_edits[k]->text());
            break;
        }
    }
    // The zoom lies exactly over this window; a state left over from its last showing
    // would keep it from taking these bounds.
    if (m_zoom.windowState() != Qt::WindowNoState)
        m_zoom.setWindowState(Qt::WindowNoState);
    m_zoom.setGeometry(geometry());
    m_pf.modal.exec(m_zoom);
}

void RecordWindow::ResizeExecute()
{
    const int width = std::max(0, this->width() - kEditMargin);
    for (int k = 1; k <= kSlots; ++k)
        m_edits[k]->resize(width, m_edits[k]->height());
}

void RecordWindow::moveFocus(bool next)
{
    QWidget *from = focusWidget();
    if (!from)
        from = BtnCancel;
    QWidget *candidate = from;
    // The chain is a ring; one lap at most.
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return;
        if (candidate != this && candidate->window() == this && candidate->isEnabled() &&
            candidate->isVisibleTo(this) && (candidate->focusPolicy() & Qt::TabFocus))
            break;
    }
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_scroll->ensureWidgetVisible(candidate);
}

bool RecordWindow::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = heldModifiers(event);
    const bool ctrlAlone = mods == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (mayReturnToList(m_st, m_pf.messages))
            reject();
        return true;
    case Qt::Key_PageUp:
        BtnPrevClick();
        return true;
    case Qt::Key_PageDown:
        BtnNextClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrlAlone || mods == Qt::ShiftModifier) {
            MemoDispClick();
        } else if (Label90->text() == QString::fromUtf8(kEditMode)) {
            if (m_pf.messages.show(MsgKind::Information, kSaveQuestion, MsgButtons::YesNo) ==
                MsgAnswer::Yes)
                BtnSaveClick();
        }
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (ctrlAlone) {
            BtnCancel->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(BtnCancel);
            return true;
        }
        if (mods == Qt::AltModifier)
            return false;
        moveFocus(event->key() == Qt::Key_Down);
        return true;
    default:
        break;
    }
    if (isMaximiseKey(event)) {
        toggleMaximised(*this);
        return true;
    }
    return false;
}

bool RecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != this && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        if (event->type() == QEvent::KeyPress) {
            if (FormKeyDown(static_cast<QKeyEvent *>(event)))
                return true;
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            for (int k = 1; k <= kSlots; ++k) {
                if (m_edits[k] == watched) {
                    m_edits[k]->setFocus(Qt::MouseFocusReason);
                    MemoDispClick();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself follow the same table, so Esc never closes it past
    // the return question.
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void RecordWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ResizeExecute();
}

void RecordWindow::done(int result)
{
    // The placement is remembered from the normal state only, however the window closes;
    // it is kept as the main window keeps its own, so a reopened window stands where it was.
    if (isVisible())
        recordPlacement(m_st, kWinRecord, *this);
    QDialog::done(result);
}
