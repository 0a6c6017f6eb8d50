#include "records/record_window.h"

#include <string>
#include <string_view>
#include <utility>

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "core/line_check.h"
#include "core/record_fields.h"
#include "platform/codec.h"
#include "records/zoom_window.h"
#include "ui/byte_line_edit.h"
#include "ui/field_sheet.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

constexpr int kSlots = FieldSheet::kSlots;

const char *const kCaption = "Celdo (閲覧 / 編集)";
const char *const kViewMode = "閲覧モード";
// This text is also the mode flag: editing() compares the mode label with it, so a change of mode
// has to set the label to exactly this string.
const char *const kEditMode = "編集モード";

// The fields end this far from the window's right edge, whatever its width.
constexpr int kFieldMargin = 210;

} // namespace

RecordWindow::RecordWindow(DocumentState &st, Platform &pf, ZoomWindow &zoom, QWidget *parent)
    : ModalWindow(st, pf, kWinRecord, parent), m_zoom(zoom)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 415);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new FieldSheet(150, FieldSheet::Sizing::FollowsView,
                             {{"BtnCancel", "ｷｬﾝｾﾙ"},
                              {"BtnPrev", "前項(&T)"},
                              {"BtnNext", "後項(&V)"},
                              {"BtnEdit", "編集(&E)"},
                              {"BtnSave", "保存(&S)"}},
                             this);
    layout->addWidget(m_sheet);

    m_btnCancel = m_sheet->button(0);
    m_btnPrev = m_sheet->button(1);
    m_btnNext = m_sheet->button(2);
    m_btnEdit = m_sheet->button(3);
    m_btnSave = m_sheet->button(4);
    wire(m_btnCancel, &RecordWindow::cancel);
    wire(m_btnPrev, &RecordWindow::showPreviousLine);
    wire(m_btnNext, &RecordWindow::showNextLine);
    wire(m_btnEdit, &RecordWindow::startEditing);
    wire(m_btnSave, &RecordWindow::save);
    for (int k = 1; k <= kSlots; ++k)
        watchKeys(m_sheet->field(k));
    // Closes the window when the record is written; a refused one keeps it open.
    setSaveQuestion({kRecordSaveQuestion, [this] { save(); }, [this] { return workUnsaved(); }});

    m_baseCaption = windowTitle().toStdString();
}

bool RecordWindow::run(const Document &document, int row, Mode mode, int focusItem)
{
    m_document = &document;
    const bool editing = mode == Mode::Edit;
    m_sheet->modeLabel()->setText(QString::fromUtf8(editing ? kEditMode : kViewMode));
    m_btnEdit->setEnabled(!editing);
    m_btnSave->setEnabled(editing);
    if (editing)
        lockFields();
    m_st.recordLineRefused = false;
    if (!fillTitles())
        return false;
    m_row = row;
    if (!fillItems())
        return false;
    if (editing)
        unlockRecordFields();
    else
        lockFields();
    showUsedSlots();
    setPositionCaption();
    if (!editing)
        m_focusOnShow = m_btnNext;
    else if (focusItem >= 1 && focusItem <= m_st.recordFieldCount && focusItem <= kSlots)
        m_focusOnShow = m_sheet->field(focusItem);
    else
        m_focusOnShow = m_sheet->field(1);
    showModal();
    return true;
}

bool RecordWindow::fillTitles()
{
    TitleLengths shown{};
    if (!fillTitleTable(m_document->lines(), m_st, m_pf.messages, &shown))
        return false;
    for (int k = 1; k <= kSlots; ++k) {
        const std::string_view title = m_st.recordLabels[k];
        m_sheet->setTitle(k, cp932::decode(title.substr(0, shown[k])));
    }
    return true;
}

bool RecordWindow::fillItems()
{
    // The fields now show the record of line m_row, or, after a refusal, still the former
    // one while m_row names the refused line.
    m_rejectedLine = !fillItemTable(m_document->lines(), m_st, m_row, m_pf.messages);
    if (m_rejectedLine)
        return false;
    // Every field gets its text as bytes, so that what the user leaves alone goes back into
    // the line exactly as it came.
    for (int k = 1; k <= kSlots; ++k)
        m_sheet->field(k)->setBytes(m_st.recordValues[k]);
    return true;
}

void RecordWindow::lockFields()
{
    for (int k = 1; k <= kSlots; ++k)
        m_sheet->field(k)->setReadOnly(true);
}

void RecordWindow::unlockRecordFields()
{
    for (int k = 1; k <= m_st.recordFieldCount && k <= kSlots; ++k)
        m_sheet->field(k)->setReadOnly(false);
}

void RecordWindow::showUsedSlots()
{
    m_sheet->showSlots(m_st.recordFieldCount);
}

void RecordWindow::setPositionCaption()
{
    setWindowTitle(QString::fromStdString(m_baseCaption) + QStringLiteral("    ")
                   + displayPath(m_document->path()) + QStringLiteral("    ")
                   + QStringLiteral("現在位置") + QStringLiteral(" : ")
                   + QString::asprintf("%5d", m_row));
}

void RecordWindow::moveTo(int row)
{
    const int last = static_cast<int>(m_document->lines().size()) - 1;
    if (row > last)
        row = last;
    if (row < 0)
        row = 0;
    m_row = row;
    fillTitles();
    fillItems();
    setPositionCaption();
}

void RecordWindow::cancel()
{
    if (mayCloseUnsaved())
        reject();
}

bool RecordWindow::workUnsaved() const
{
    return editing() && fieldsEdited();
}

void RecordWindow::closeEvent(QCloseEvent *event)
{
    // Only a visible window asks; one already hidden by accept() or reject() has nothing left to
    // settle.
    if (isVisible() && !mayCloseUnsaved()) {
        event->ignore();
        return;
    }
    ModalWindow::closeEvent(event);
}

void RecordWindow::showPreviousLine()
{
    stepTo(m_row - 1);
}

void RecordWindow::showNextLine()
{
    stepTo(m_row + 1);
}

bool RecordWindow::editing() const
{
    return m_sheet->modeLabel()->text() == QString::fromUtf8(kEditMode);
}

std::vector<std::string> RecordWindow::recordFields() const
{
    std::vector<std::string> fields;
    for (int k = 1; k <= m_st.recordFieldCount && k <= kSlots; ++k)
        fields.push_back(m_sheet->field(k)->bytes());
    return fields;
}

bool RecordWindow::fieldsEdited() const
{
    // The fields of a refused line still show the former record, which nothing can save.
    if (m_rejectedLine)
        return false;
    const std::vector<std::string> fields = recordFields();
    for (std::size_t j = 0; j < fields.size(); ++j) {
        if (fields[j] != m_st.recordValues[j + 1])
            return true;
    }
    return false;
}

void RecordWindow::stepTo(int row)
{
    if (editing() && fieldsEdited()) {
        switch (m_pf.messages.show(MsgKind::Information, kRecordSaveQuestion,
                                   MsgButtons::YesNoCancel)) {
        case MsgAnswer::Yes:
            // writeRecord rather than save(), which would also close the window.
            if (!writeRecord())
                return;
            break;
        case MsgAnswer::No:
            break;
        default:
            return;
        }
    }
    // The row is limited only here, after the question. On the last line, a step forward with
    // typed text still asks, and いいえ reloads the same line without that text.
    moveTo(row);
}

void RecordWindow::startEditing()
{
    unlockRecordFields();
    m_sheet->modeLabel()->setText(QString::fromUtf8(kEditMode));
    m_btnSave->setEnabled(true);
    // The focus is handed over before the button is disabled; otherwise Qt would pass it to the
    // next widget in the chain.
    if (focusWidget() == m_btnEdit)
        m_btnCancel->setFocus(Qt::OtherFocusReason);
    m_btnEdit->setEnabled(false);
}

void RecordWindow::save()
{
    if (writeRecord())
        accept();
}

void RecordWindow::focusField(int k)
{
    ByteLineEdit *field = m_sheet->field(k);
    field->setFocus(Qt::OtherFocusReason);
    m_sheet->ensureWidgetVisible(field);
}

void RecordWindow::warnRejectedLine(int row)
{
    // The fields hold the record shown before the refused line; writing them would put
    // another record's texts in its place.
    m_pf.messages.show(MsgKind::Warning,
                       "   " + std::to_string(row)
                           + " 行目は行の検査で拒否されたため，保存できません。           ",
                       MsgButtons::Abort);
}

bool RecordWindow::quotesPaired(const std::vector<std::string> &fields)
{
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const int k = static_cast<int>(j) + 1;
        if (!fieldQuotesPaired(fields[j], k, m_pf.messages)) {
            focusField(k);
            return false;
        }
    }
    return true;
}

bool RecordWindow::commasEnclosed(std::vector<std::string> &fields)
{
    for (std::size_t j = 0; j < fields.size(); ++j) {
        const int k = static_cast<int>(j) + 1;
        // Any quotes added go into the caller's list, not into the widgets. After いいえ at a later
        // field, the earlier ones still show what was typed, and the next save asks about them
        // again.
        if (!fieldCommasSettled(fields[j], k, m_pf.messages)) {
            focusField(k);
            return false;
        }
    }
    return true;
}

bool RecordWindow::writeRecord()
{
    const int row = m_row;
    if (m_rejectedLine) {
        warnRejectedLine(row);
        return false;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= m_document->lines().size())
        return false;

    // The fields are joined with bare commas: a field must not hold a separator of its own,
    // or the line would read back as other items than the ones shown.
    std::vector<std::string> fields = recordFields();
    if (!quotesPaired(fields) || !commasEnclosed(fields))
        return false;
    std::string line = joinFields(fields);
    if (!lineHoldsFields(line, fields, row, m_pf.messages, m_st.lineEnds)) {
        // An item too long for the next load: its field takes the focus.
        for (std::size_t j = 0; j < fields.size(); ++j) {
            if (itemTooLong(fields[j])) {
                focusField(static_cast<int>(j) + 1);
                break;
            }
        }
        return false;
    }
    if (m_written)
        m_written(row, line);
    return true;
}

void RecordWindow::zoomFocusedField()
{
    QWidget *focused = focusWidget();
    for (int k = 1; k <= kSlots; ++k) {
        if (m_sheet->field(k) == focused) {
            m_zoom.setText(m_sheet->field(k)->text());
            break;
        }
    }
    // geometry() leaves out the window frame, matching the setGeometry call in showOver.
    m_zoom.showOver(geometry());
}

void RecordWindow::fitFieldsToWidth()
{
    // At the designed width of 604 the fields are 394 wide.
    m_sheet->setFieldWidth(width() - kFieldMargin);
}

void RecordWindow::moveFocus(bool next)
{
    QWidget *from = focusWidget();
    if (!from)
        from = m_btnCancel;
    QWidget *candidate = from;
    // The chain is a ring; one lap at most.
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == from)
            return;
        // The chain also holds labels, hidden slots and disabled buttons; these are passed over.
        // If nothing else qualifies, the lap ends at the start and the focus stays.
        if (candidate != this && candidate->window() == this && candidate->isEnabled()
            && candidate->isVisibleTo(this) && (candidate->focusPolicy() & Qt::TabFocus))
            break;
    }
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_sheet->ensureWidgetVisible(candidate);
}

bool RecordWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = heldModifiers(event);
    const bool ctrlAlone = mods == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        showPreviousLine();
        return true;
    case Qt::Key_PageDown:
        showNextLine();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrlAlone || mods == Qt::ShiftModifier) {
            zoomFocusedField();
        } else if (editing()) {
            askToSave();
        }
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (ctrlAlone) {
            m_btnCancel->setFocus(Qt::OtherFocusReason);
            m_sheet->ensureWidgetVisible(m_btnCancel);
            return true;
        }
        if (mods == Qt::AltModifier)
            return false;
        moveFocus(event->key() == Qt::Key_Down);
        return true;
    default:
        break;
    }
    // Esc after the return question when confirmClosing is set, then the save question when
    // fields were typed; Ctrl+[.
    return ModalWindow::handleKey(watched, event);
}

bool RecordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int k = 1; k <= kSlots; ++k) {
            if (m_sheet->field(k) == watched) {
                // The focus moves first because zoomFocusedField picks its text by the focused
                // field.
                m_sheet->field(k)->setFocus(Qt::MouseFocusReason);
                zoomFocusedField();
                return true;
            }
        }
    }
    return ModalWindow::eventFilter(watched, event);
}

void RecordWindow::showEvent(QShowEvent *event)
{
    ModalWindow::showEvent(event);
    // The sheet has its size once the window is shown, so the field can be scrolled to.
    if (QWidget *target = std::exchange(m_focusOnShow, nullptr)) {
        target->setFocus(Qt::OtherFocusReason);
        m_sheet->ensureWidgetVisible(target);
    }
}

void RecordWindow::resizeEvent(QResizeEvent *event)
{
    ModalWindow::resizeEvent(event);
    fitFieldsToWidth();
}
