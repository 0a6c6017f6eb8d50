#include "records/new_file_window.h"

#include <utility>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include "core/line_check.h"
#include "core/line_rules.h"
#include "core/new_file.h"
#include "ui/byte_line_edit.h"
#include "ui/field_sheet.h"
#include "ui/save_file.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

constexpr int kSlots = FieldSheet::kSlots;

const char *const kCaption = "Celdo (新規作成)";
const char *const kCreateMode = "新規作成モード";
const char *const kNothingSet = "   何も設定されていません。           ";
const char *const kSaveTitle = "ﾌｧｲﾙの新規保存";

} // namespace

NewFileWindow::NewFileWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : ModalWindow(st, pf, kWinCreate, parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 415);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new FieldSheet(170, FieldSheet::Sizing::Fixed,
                             {{"Button1", "ｷｬﾝｾﾙ"}, {"Button2", "保存(&S)"}}, this);
    layout->addWidget(m_sheet);

    m_btnCancel = m_sheet->button(0);
    m_btnSave = m_sheet->button(1);
    wire(m_btnCancel, &NewFileWindow::cancel);
    wire(m_btnSave, &NewFileWindow::save);
    for (int k = 1; k <= kSlots; ++k) {
        watchKeys(m_sheet->field(k));
        m_sheet->title(k)->setBuddy(m_sheet->field(k));
    }

    fillTitles();
    // Esc closes without asking: the names typed are not kept.
    setSaveQuestion({kSaveQuestion, [this] { save(); }, {}});
}

std::optional<NewFile> NewFileWindow::run()
{
    m_written.reset();
    m_sheet->modeLabel()->setText(QString::fromUtf8(kCreateMode));
    fillTitles();
    clearNames();
    showModal();
    return std::exchange(m_written, std::nullopt);
}

void NewFileWindow::fillTitles()
{
    for (int k = 1; k <= kSlots; ++k)
        m_sheet->setTitle(k, QString::asprintf("項目%02d", k));
}

void NewFileWindow::clearNames()
{
    for (int k = 1; k <= kSlots; ++k)
        m_sheet->field(k)->setBytes(std::string());
    // Each opening starts at the first name, at the top of the sheet.
    m_sheet->ensureVisible(0, 0);
    m_sheet->field(1)->setFocus(Qt::OtherFocusReason);
}

std::string NewFileWindow::choosePath()
{
    // A path is never cut: a cut one names another file. The new file is one header line:
    // replacing a data file with it would lose the file, so an existing one is replaced only
    // when the user says so.
    const std::optional<std::string> path = chooseSaveName(m_pf, this, kSaveTitle);
    if (!path || !mayReplaceExisting(m_pf, *path))
        return {};
    return *path;
}

void NewFileWindow::save()
{
    std::vector<std::string> names;
    names.reserve(kSlots);
    for (int k = 1; k <= kSlots; ++k)
        names.push_back(m_sheet->field(k)->bytes());
    if (names.front().empty()) {
        m_pf.messages.show(MsgKind::Warning, kNothingSet, MsgButtons::Abort);
        return;
    }
    const std::string line = joinHeaderNames(names);
    if (line.size() > kMaxLineBytes) {
        // The window stays open with the names, so that they can be shortened.
        m_pf.messages.show(MsgKind::Warning, kLineTooLong, MsgButtons::Abort);
        return;
    }
    // A header of more than 32 items is refused by the next open and the item window: it is
    // not written, and the window stays open with the names as for a line too long.
    // So is one that the next load refuses for an item over 128 bytes or a byte that would
    // end the line when it is read back: the file is written with CR LF.
    const LineVerdict verdict = judgeLine(line, LineEnd::CrLf);
    if (!verdict.ok()) {
        warnLineVerdict(verdict, 0, m_pf.messages);
        if (verdict.item > 0 && verdict.item <= kSlots)
            m_sheet->field(verdict.item)->setFocus(Qt::OtherFocusReason);
        return;
    }

    const std::string path = choosePath();
    if (path.empty())
        return;
    if (!writeFileOrWarn(m_pf, path, {line}))
        return;

    // The file on disk is the new document; the main window takes it from run().
    m_written = NewFile{path, line};
    accept();
}

void NewFileWindow::cancel()
{
    reject();
}

bool NewFileWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    // Esc with the return question, Ctrl+[.
    if (ModalWindow::handleKey(watched, event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        askToSave();
        return true;
    default:
        break;
    }
    return false;
}
