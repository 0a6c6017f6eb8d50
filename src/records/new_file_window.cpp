#include "records/new_file_window.h"

#include <vector>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/path_check.h"
#include "core/line_check.h"
#include "core/new_file.h"
#include "ui/byte_line_edit.h"
#include "platform/codec.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (新規作成)";
const char *const kNothingSet = "   何も設定されていません。           ";
const char *const kLineTooLong = "   文字数は最大で２５５文字です。           ";
const char *const kSaveTitle = "ﾌｧｲﾙの新規保存";
const char *const kAskExtension = "    拡張子(CSV)を付加しますか。           ";

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, int left)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 0, 75, 25);
    // Enter asks its own question; no button takes it as a default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

NewFileWindow::NewFileWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkDialog(st, pf, kWinCreate, parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 415);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_scroll);

    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("Sheet"));

    Label90 = new QLabel(sheet);
    Label90->setObjectName(QStringLiteral("Label90"));
    Label90->setGeometry(5, 3, 170, 20);

    Button1 = makeButton(sheet, "Button1", "ｷｬﾝｾﾙ", 170);
    Button2 = makeButton(sheet, "Button2", "保存(&S)", 245);

    for (int k = 1; k <= kSlots; ++k) {
        auto *label = new QLabel(sheet);
        label->setObjectName(QString::asprintf("Label%02d", k));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(5, 30 * k, 170, k == 1 ? 20 : 25);
        m_labels[k] = label;

        auto *edit = new ByteLineEdit(sheet);
        edit->setObjectName(QString::asprintf("Edit%02d", k));
        edit->setGeometry(170, 30 * k, 400, 26);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        m_edits[k] = edit;
    }
    sheet->resize(575, 30 * kSlots + 34);
    m_scroll->setWidget(sheet);

    wire(Button1, &NewFileWindow::BtnCancelClick);
    wire(Button2, &NewFileWindow::BtnSaveClick);

    TitleKoumokuSet();
}

ByteLineEdit *NewFileWindow::edit(int k) const
{
    return k >= 1 && k <= kSlots ? m_edits[k] : nullptr;
}

QLabel *NewFileWindow::label(int k) const
{
    return k >= 1 && k <= kSlots ? m_labels[k] : nullptr;
}

void NewFileWindow::setModeLabel(const char *utf8)
{
    Label90->setText(QString::fromUtf8(utf8));
}

void NewFileWindow::TitleKoumokuSet()
{
    for (int k = 1; k <= kSlots; ++k) {
        const QString title = QString::asprintf("項目%02d", k);
        m_labels[k]->setText(title);
        m_edits[k]->setAccessibleName(title);
    }
}

void NewFileWindow::EditKoumokuSet()
{
    for (int k = 1; k <= kSlots; ++k)
        m_edits[k]->setBytes(std::string());
    // Each opening starts at the first name, at the top of the sheet.
    m_scroll->ensureVisible(0, 0);
    m_edits[1]->setFocus(Qt::OtherFocusReason);
}

std::string NewFileWindow::choosePath()
{
    std::optional<std::string> chosen = m_pf.dialogs.saveFile(this, kSaveTitle, std::string());
    if (!chosen || chosen->empty())
        return {};
    std::string path = *chosen;
    if (pathWithoutPoint(path)
        && m_pf.messages.show(MsgKind::Information, kAskExtension, MsgButtons::YesNo) == MsgAnswer::Yes)
        path += ".CSV";
    // A path is never cut: a cut one names another file.
    if (!acceptPath(path, m_pf.messages))
        return {};
    // The new file is one header line: replacing a data file with it would lose the file,
    // so an existing one is replaced only when the user says so.
    if (m_pf.files.exists(path)
        && m_pf.messages.show(MsgKind::Information,
                              "    " + displayPath(path).toStdString() + " は既に存在します。"
                                  + kLfCr + "    置き換えますか。           ",
                              MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return {};
    return path;
}

void NewFileWindow::BtnSaveClick()
{
    std::vector<std::string> names;
    names.reserve(kSlots);
    for (int k = 1; k <= kSlots; ++k)
        names.push_back(m_edits[k]->bytes());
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

    const std::string path = choosePath();
    if (path.empty())
        return;
    std::string error;
    if (!m_pf.files.writeLines(path, {line}, error)) {
        m_pf.messages.show(MsgKind::Warning,
                           "   " + displayPath(path).toStdString() + " に書き込めません。" + kLfCr
                               + "   " + error + "           ",
                           MsgButtons::Abort);
        return;
    }

    // The file on disk is the new document; the main window switches its commands and
    // shows it when it sees CreateSaved.
    m_st.FileLines.clear();
    m_st.FileLines.push_back(line);
    m_st.FileName = path;
    m_st.CreateSaved = true;
    m_st.Changed = true;
    accept();
}

void NewFileWindow::BtnCancelClick()
{
    reject();
}

bool NewFileWindow::FormKeyDown(QKeyEvent *event)
{
    if (WorkDialog::FormKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_pf.messages.show(MsgKind::Information, kSaveQuestion, MsgButtons::YesNo) == MsgAnswer::Yes)
            BtnSaveClick();
        return true;
    default:
        break;
    }
    return false;
}

