// The main window's construction: its buttons, list and grid, the state at start and the
// start-up file; its keys, and its closing however it comes.
#include "app/main_window.h"

#include <iterator>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSessionManager>
#include <QVBoxLayout>

#include "core/line_check.h"
#include "document/line_list_model.h"
#include "document/main_list_line_delegate.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "platform/x11_window_switcher.h"
#include "ui/line_list_view.h"
#include "ui/placement.h"
#include "ui/window_common.h"

namespace {

constexpr const char *kCaption = "Celdo (ﾒｲﾝ)";
constexpr const char *kAskExit = "    終了しますか。           ";

// The window's designed size; the list fills its width.
constexpr int kDesignedWidth = 604;
constexpr int kDesignedHeight = 420;
// Long lines scroll sideways over five times the list's designed width (its width x 50 / 10).
// The width is the one noted before the window is placed, so the range is the same whatever
// place was remembered.
constexpr int kListScrollWidths = 5;
// Before any file fills it the grid has its designed five columns, the fixed one included,
// and room for the most lines a file can hold.
constexpr int kDesignedGridColumns = 5;

} // namespace

MainWindow::MainWindow(Platform &pf, const std::string &startupFile, QWidget *parent,
                       JournalStore *journal)
    : QMainWindow(parent), m_pf(pf), m_journal(journal)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(kDesignedWidth, kDesignedHeight);
    buildLayout();
    buildMenus();
    connectButtons();
    buildKeyCommands();
    connectCurrentRows();
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session closes no window: its question comes here.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!allowSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    });
#endif

    setAcceptDrops(true);
    m_st.mainCaption = kCaption;
    m_settingsFile.readAtStart();
    placeWindow(*this, kWinMain, m_st, m_pf.screen);
    m_listModel->setLineWidth(kDesignedWidth * kListScrollWidths);
    // The history entries are the last items of the file menu; recentMenuBase is the place
    // of the first of them, after the commands and their separator.
    m_st.recentMenuBase = static_cast<std::int16_t>(m_fileMenu->actions().size()
                                                    - DocumentState::kHistorySlots);
    m_gridModel->setGeometry(static_cast<int>(kMaxLines), kDesignedGridColumns);
    m_grid->setCurrentGridRow(1);
    m_st.gridFilled = false;
    m_st.gridShowsRememberedWidths = false;
    m_lastCommandChanged = false;
    m_st.documentLines.clear();
    setDocumentCommands(false);
    startHistory();
    m_doc.setModifiedListener([this](bool on, bool flipped) { modifiedChanged(on, flipped); });
    connectJournal();
    m_findAgainAction->setEnabled(false);
    // A jump starts from the header line; nothing has been searched yet.
    m_st.jumpHistory[1] = "0";
    for (int k = 2; k <= DocumentState::kFindHistory; ++k)
        m_st.jumpHistory[k].clear();
    for (int k = 1; k <= DocumentState::kFindHistory; ++k)
        m_st.findHistory[k].clear();

    if (!startupFile.empty()) {
        const LoadOutcome r = openDocument(startupFile, ReadingMode::StopAtFirstFault);
        if (r == LoadOutcome::ReadError)
            refreshHistoryMenu();
        else
            historyAfterOpen(r);
    } else {
        refreshHistoryMenu();
    }
    offerOrphanJournals();
}

MainWindow::~MainWindow()
{
    // The grid is taken apart after this window's members: an open cell field it closes then
    // must call nothing of this window.
    if (m_grid)
        disconnect(m_grid, nullptr, this, nullptr);
    disconnectJournal();
    writeSettingsAtExit();
}

void MainWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    buildButtonPanel(central);
    box->addWidget(m_panel);
    buildList(central);
    box->addWidget(m_list, 1);
    buildGrid(central);
    box->addWidget(m_grid, 1);
    setCentralWidget(central);
    // Tab walks the panel's buttons left to right and then the view shown, the list or the
    // grid, and from there back to the first button: the same round in both views.
    QWidget *round[] = {m_openButton,
                        m_viewButton,
                        m_editButton,
                        m_lineOrderButton,
                        m_itemSettingsButton,
                        m_createButton,
                        m_switchViewButton,
                        m_list,
                        m_grid};
    for (std::size_t i = 1; i < std::size(round); ++i)
        QWidget::setTabOrder(round[i - 1], round[i]);
}

void MainWindow::buildButtonPanel(QWidget *parent)
{
    m_panel = new QFrame(parent);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_panel->setFixedHeight(26);
    const char *captions[] = {"開く(&O)...", "閲覧(&V)...", "編集(&E)...", "並順(&T)...",
                              "項目(&G)...", "新規(&N)...", "表示(&R)"};
    const char *names[] = {"BtnFileOpen", "BtnView",   "BtnEdit",   "BtnItemSet",
                           "BtnExchange", "BtnCreate", "BtnDispChg"};
    QPushButton **targets[] = {&m_openButton,      &m_viewButton,         &m_editButton,
                               &m_lineOrderButton, &m_itemSettingsButton, &m_createButton,
                               &m_switchViewButton};
    constexpr int kButtons = static_cast<int>(std::size(names));
    for (int i = 0; i < kButtons; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i]), m_panel);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setGeometry(1 + 85 * i, 0, 85, 25);
        b->installEventFilter(this);
        *targets[i] = b;
    }
}

void MainWindow::buildList(QWidget *parent)
{
    m_listModel = new LineListModel(this);
    m_list = new QListView(parent);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setAccessibleName(QString::fromUtf8("ファイルの行"));
    setUpLineList(*m_list, m_listModel, new MainListLineDelegate(m_list), 19);
    // Several lines may be selected for a copy; the commands work on the focused one.
    allowSeveralRows(*m_list, false);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
}

void MainWindow::buildGrid(QWidget *parent)
{
    m_gridModel = new GridModel(this);
    m_grid = new GridView(*m_gridModel, parent);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setAllColumnWidths(m_st.gridColumnWidth);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->hide();
    connectCellEdit();
}

// ---- keys ------------------------------------------------------------------------------

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (!showHelpOnF1(m_pf.help, *this, event))
        QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (showHelpOnF1(m_pf.help, *this, static_cast<QKeyEvent *>(event)))
            return true;
        KeySource src = KeySource::Buttons;
        if (watched == m_list || watched == m_grid)
            src = KeySource::View;
        else if (!qobject_cast<QPushButton *>(watched))
            return QMainWindow::eventFilter(watched, event);
        if (handleKey(src, static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick
               && (watched == m_list->viewport() || watched == m_grid->viewport())) {
        viewRecord();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::handleKey(KeySource src, QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // With unsaved changes the close asks whether to save them, in place of this question.
        if (m_st.confirmClosing && !m_doc.isModified()
            && m_pf.messages.show(MsgKind::Information, kAskExit, MsgButtons::YesNo)
                   != MsgAnswer::Yes)
            return true;
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (src == KeySource::Buttons)
            return false;
        viewRecord();
        return true;
    case Qt::Key_BracketLeft:
        if (!isMaximiseKey(e))
            return false;
        toggleMaximised(*this);
        return true;
    default:
        return false;
    }
}

void MainWindow::switchToOtherProgram()
{
    m_pf.switcher.activateFirst(switchTargetClasses());
}

void MainWindow::showHelp()
{
    m_pf.help.showIndex(kHelpFile);
}

void MainWindow::exitProgram()
{
    close();
}

// ---- closing ---------------------------------------------------------------------------

bool MainWindow::allowSessionEnd(bool mayAsk)
{
    // Without leave to ask there is no one to answer: the session ends without a question.
    if (!mayAsk)
        return true;
    if (!maybeSave())
        return false;
    // Should the session close the window after this, it does not ask a second time.
    m_closeSettled = true;
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The menu, Esc and the window's close button all come here.
    if (!std::exchange(m_closeSettled, false) && !maybeSave()) {
        event->ignore();
        return;
    }
    // Saved, or given up by the user's いいえ: nothing is left to recover.
    dropJournal();
    writeSettingsAtExit();
    event->accept();
}

void MainWindow::writeSettingsAtExit()
{
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    // The widths are remembered only while the grid shows the open file.
    std::optional<std::vector<int>> widths;
    if (gridHoldsFile())
        widths = m_grid->columnWidths();
    m_st.documentLines.clear();
    recordPlacement(m_st, kWinMain, *this);
    m_settingsFile.writeAtExit(m_doc.path(), widths);
}
