#include "restructure/merge_window.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/startup.h"
#include "core/load_check.h"
#include "core/merge_lines.h"
#include "platform/codec.h"
#include "restructure/work_lines_model.h"
#include "ui/placement.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (並順結合)";
const char *const kFileMissing = "   指定されたファイルが存在しません。           ";
constexpr std::size_t kMaxPathBytes = 255;

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, int left, int top,
                        int width)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    // Enter has no action in this window; no button takes it as a default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TForm9::TForm9(DocumentState &st, Platform &pf, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 380);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(50);
    BtnFileOpen = makeButton(panel, "BtnFileOpen", "開く(&O)...", 0, 0, 100);
    BtnCancel = makeButton(panel, "BtnCancel", "ｷｬﾝｾﾙ", 0, 24, 100);
    BtnPrevSave = makeButton(panel, "BtnPrevSave", "ｶｰｿﾙの前に追加保存(&S)", 100, 0, 200);
    BtnNextSave = makeButton(panel, "BtnNextSave", "ｶｰｿﾙの後に追加保存(&D)", 100, 24, 200);
    layout->addWidget(panel);

    m_model = new WorkLinesModel(this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(m_model);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setFont(uiFont(13));
    QPalette pal = ListBox1->palette();
    pal.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(pal);
    // The longest line (255 bytes) can be scrolled into view.
    const QFontMetrics fm(ListBox1->font());
    m_model->setLineWidth(std::max(fm.horizontalAdvance(QString(128, QChar(0x3042))),
                                   fm.horizontalAdvance(QString(255, QLatin1Char('M')))));
    layout->addWidget(ListBox1, 1);

    for (QWidget *w : {static_cast<QWidget *>(BtnFileOpen), static_cast<QWidget *>(BtnCancel),
                       static_cast<QWidget *>(BtnPrevSave), static_cast<QWidget *>(BtnNextSave),
                       static_cast<QWidget *>(ListBox1)})
        w->installEventFilter(this);
    // The buttons in their two rows, then the list.
    setTabOrder(BtnFileOpen, BtnCancel);
    setTabOrder(BtnCancel, BtnPrevSave);
    setTabOrder(BtnPrevSave, BtnNextSave);
    setTabOrder(BtnNextSave, ListBox1);

    connect(BtnFileOpen, &QPushButton::clicked, this, &TForm9::BtnFileOpenClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TForm9::BtnCancelClick);
    connect(BtnPrevSave, &QPushButton::clicked, this, &TForm9::BtnPrevSaveClick);
    connect(BtnNextSave, &QPushButton::clicked, this, &TForm9::BtnNextSaveClick);
}

const std::vector<std::string> &TForm9::workList() const
{
    return m_model->lines();
}

void TForm9::ListBoxDisp()
{
    // The model is the list's only copy of the lines; a refill shows them again, selecting
    // nothing.
    ListBox1->clearSelection();
    ListBox1->setCurrentIndex(QModelIndex());
}

void TForm9::FormDisp()
{
    m_openedRow = m_st.CurrentRow;
    // A file loaded in an earlier opening is never merged.
    m_model->clear();
    ListBoxDisp();
    BtnFileOpen->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
    // Nothing of the other file is kept once the window is closed.
    m_model->clear();
}

void TForm9::BtnFileOpenClick()
{
    std::optional<std::string> chosen = m_pf.dialogs.openFile(this);
    if (!chosen || chosen->empty())
        return;
    const std::string &path = *chosen;
    if (path.size() > kMaxPathBytes) {
        m_pf.messages.show(MsgKind::Warning, pathTooLongText(path), MsgButtons::Abort);
        return;
    }
    if (!m_pf.files.exists(path)) {
        m_pf.messages.show(MsgKind::Warning, kFileMissing, MsgButtons::Abort);
        return;
    }

    m_model->clear();
    ListBoxDisp();
    std::string error;
    std::vector<std::string> lines;
    LoadOutcome r = LoadOutcome::ReadError;
    if (std::unique_ptr<ReadableFile> file = m_pf.files.openRead(path, error)) {
        // The other file's last items may be of any length; everything else is checked as
        // the main window's open checks it.
        LoadOptions merge;
        merge.testLastItemLength = false;
        r = loadCheck(*file, lines, ReadingMode::B, m_pf.messages, merge);
        if (r == LoadOutcome::ReadError)
            error = file->errorText();
    }
    if (r == LoadOutcome::ReadError)
        m_pf.messages.show(MsgKind::Warning,
                           "   " + displayPath(path).toStdString() + " を読み込めません。" + kLfCr
                               + "   " + error + "           ",
                           MsgButtons::Abort);
    if (r != LoadOutcome::Success)
        return;
    m_model->setLines(std::move(lines));
    ListBoxDisp();
    if (m_model->rowCount() > 0) {
        const QModelIndex first = m_model->index(0);
        ListBox1->setCurrentIndex(first);
        ListBox1->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    }
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TForm9::save(bool before)
{
    std::int16_t current = m_openedRow;
    if (!mergeLines(m_st.FileLines, m_model->lines(), current,
                    before ? MergeSide::BeforeCurrent : MergeSide::AfterCurrent, m_pf.messages)) {
        reject();
        return;
    }
    m_st.CurrentRow = current;
    m_st.Changed = 1;
    accept();
}

void TForm9::BtnPrevSaveClick()
{
    save(true);
}

void TForm9::BtnNextSaveClick()
{
    save(false);
}

void TForm9::BtnCancelClick()
{
    m_st.CurrentRow = m_openedRow;
    reject();
}

bool TForm9::FormKeyDown(QKeyEvent *event)
{
    return commonWindowKey(*this, event, m_st, m_pf.messages);
}

bool TForm9::eventFilter(QObject *watched, QEvent *event)
{
    if (QKeyEvent *key = controlKeyPress(*this, watched, event); key && FormKeyDown(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm9::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void TForm9::done(int result)
{
    if (isVisible())
        recordPlacement(m_st, kWinMerge, *this);
    QDialog::done(result);
}
