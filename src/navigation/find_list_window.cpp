#include "navigation/find_list_window.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include <QAbstractListModel>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/find.h"
#include "core/new_file.h"
#include "platform/codec.h"
#include "platform/window_fit.h"
#include "ui/line_list_view.h"
#include "ui/placement.h"
#include "ui/save_file.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

constexpr const char *kCaption = "Celdo (検索結果)";
constexpr const char *kSaveTitle = "検索結果の保存";
constexpr const char *kOwnFile = "    開いているファイルには保存できません。           ";
// Room for the longest line shown whole, as the main list gives it (five times its width).
constexpr int kRowWidth = 604 * 5;
constexpr QSize kDesignedSize(620, 300);
// A bare LF inside a line is drawn as the main list draws it.
constexpr char16_t kLineFeedMark = u'\u21B5';

} // namespace

std::string findListSaveName(const std::string &documentPath)
{
    const std::string suffix = pathFromQString(QString::fromUtf8("_検索結果.csv"));
    if (documentPath.empty())
        return pathFromQString(QDir::homePath() + QString::fromUtf8("/検索結果.csv"));
    const std::size_t slash = documentPath.rfind('/');
    const std::size_t nameBegin = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = documentPath.rfind('.');
    const bool extension = dot != std::string::npos && dot > nameBegin;
    return documentPath.substr(0, extension ? dot : documentPath.size()) + suffix;
}

// The hits as rows: the line's number right-aligned in five places, two blanks, the line.
// Decoded only when a row is drawn, so a list of ten thousand lines is there at once.
class FindListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setHits(const TextLines *lines, const std::vector<int> *hits)
    {
        beginResetModel();
        m_lines = lines;
        m_hits = hits;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_hits ? 0 : static_cast<int>(m_hits->size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const int line = (*m_hits)[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            char number[16];
            std::snprintf(number, sizeof number, "%5d  ", line);
            QString text = cp932::decode((*m_lines)[static_cast<std::size_t>(line)]);
            if (role == Qt::DisplayRole)
                text.replace(QChar(u'\n'), QChar(kLineFeedMark));
            return QString::fromLatin1(number) + text;
        }
        case Qt::SizeHintRole:
            return QSize(kRowWidth, 18);
        default:
            return {};
        }
    }

private:
    const TextLines *m_lines = nullptr;
    const std::vector<int> *m_hits = nullptr;
};

FindListWindow::FindListWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : ModalWindow(st, pf, kCentred, parent)
{
    setObjectName(QStringLiteral("FormFindList"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(kDesignedSize);
    m_wanted = kDesignedSize;
    m_placed = kDesignedSize;

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    m_model = new FindListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setAccessibleName(QString::fromUtf8("検索文字を含む行"));
    setUpLineList(*m_list, m_model, new QStyledItemDelegate(m_list), 19);
    box->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = windowButton(this, "BtnSave", QString::fromUtf8("保存(&S)..."), QRect(0, 0, 100, 25));
    m_close = windowButton(this, "BtnClose", QString::fromUtf8("閉じる(&C)"), QRect(0, 0, 100, 25));
    for (QPushButton *b : {m_save, m_close}) {
        b->setMinimumSize(100, 25);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);

    watchKeys(m_list);
    wire(m_save, &FindListWindow::saveHits);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    watchKeys(m_close);
    connect(m_list, &QListView::doubleClicked, this, [this] { chooseCurrent(); });
}

FindListWindow::~FindListWindow() = default;

bool FindListWindow::run(const Document &document)
{
    m_document = &document;
    m_hits = findAllLines(document.lines(), m_st.findText, FindRule{m_st.findFoldsWidth});
    if (m_hits.empty())
        return false;
    m_model->setHits(&document.lines(), &m_hits);
    setWindowTitle(QString::fromUtf8(kCaption) + QStringLiteral("    ")
                   + cp932::decode(m_st.findText) + QStringLiteral(" : ")
                   + QString::number(m_hits.size()) + QString::fromUtf8(" 行"));
    placeClear(selectedRowOnScreen());
    selectRow(*m_list, 0);
    m_list->setFocus(Qt::OtherFocusReason);
    showModal();
    // Nothing of the document stays behind in the closed window.
    m_model->setHits(nullptr, nullptr);
    m_hits.clear();
    return true;
}

QRect FindListWindow::selectedRowOnScreen() const
{
    return m_selectedRow ? m_selectedRow() : QRect();
}

void FindListWindow::placeClear(const QRect &row)
{
    placeClearOfRow(*this, m_pf.screen, m_wanted, row);
    m_placed = size();
}

void FindListWindow::done(int result)
{
    // A size the user gave the window is the one it opens at next; one the screen's
    // shortness gave it is not.
    if (isVisible() && !isMaximized() && !isMinimized() && size() != m_placed)
        m_wanted = size();
    ModalWindow::done(result);
}

void FindListWindow::chooseCurrent()
{
    const int row = selectedRow(*m_list);
    if (row < 0 || row >= static_cast<int>(m_hits.size()) || !m_choose)
        return;
    m_choose(m_hits[static_cast<std::size_t>(row)]);
    // The line chosen is shown where the main list had it, or in the middle of the list: it
    // may stand under the window, which then moves (and shortens) to leave it in sight.
    const QRect shown = selectedRowOnScreen();
    const QRect frame = geometry().marginsAdded(windowFrameMargins(*this));
    if (!shown.isEmpty() && frame.intersects(shown) && !isMaximized())
        placeClear(shown);
}

void FindListWindow::saveHits()
{
    const std::optional<std::string> accepted = chooseSaveName(
        m_pf, this, kSaveTitle, findListSaveName(m_document->path()));
    if (!accepted)
        return;
    const std::string &name = *accepted;
    // The lines listed are a part of the document: written over the document's own file
    // (under any of its names) they would take the rest of it from the file.
    const std::optional<FileStamp> target = m_pf.files.stamp(name);
    const std::optional<FileStamp> own = m_pf.files.stamp(m_document->path());
    if (name == m_document->path() || (target && own && target->sameFile(*own))) {
        m_pf.messages.show(MsgKind::Warning, kOwnFile, MsgButtons::Abort);
        return;
    }
    if (!mayReplaceExisting(m_pf, name))
        return;
    writeFileOrWarn(m_pf, name, headerAndHits(m_document->lines(), m_hits));
}

bool FindListWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // A list to look at: nothing to lose, so no question.
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == m_list)
            chooseCurrent();
        else if (watched == m_save)
            m_save->click();
        else if (watched == m_close)
            m_close->click();
        else
            return false;
        return true;
    default:
        return ModalWindow::handleKey(watched, event);
    }
}
