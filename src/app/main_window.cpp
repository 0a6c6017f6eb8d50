// The main window's construction: its buttons, list, grid and menus, the state at start and
// the start-up file; its keys, and its closing however it comes.
#include "app/main_window.h"

#include <iterator>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMenuBar>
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

// A menu of the menu bar; the tests find it by its objectName.
QMenu *addMenu(QMenuBar &bar, const char *name, const char *title)
{
    QMenu *m = bar.addMenu(QString::fromUtf8(title));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// A command at the end of menu. Without a shortcut it has none; without a handler it is
// connected elsewhere.
QAction *addCommand(MainWindow &window, QMenu *menu, const char *name, const char *text,
                    const char *shortcut, void (MainWindow::*handler)())
{
    QAction *a = menu->addAction(QString::fromUtf8(text));
    a->setObjectName(QString::fromLatin1(name));
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    if (handler)
        QObject::connect(a, &QAction::triggered, &window, handler);
    return a;
}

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
    connectDialogCommands();
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session closes no window: its question comes here.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        if (!allowSessionEnd(manager.allowsInteraction()))
            manager.cancel();
    });
#endif

    setAcceptDrops(true);
    m_st.MainCaption = kCaption;
    m_settingsFile.readAtStart();
    placeWindow(*this, kWinMain, m_st, m_pf.screen);
    m_listModel->setLineWidth(kDesignedWidth * kListScrollWidths);
    // The history entries are the last items of the file menu; HistoryMenuBase is the place
    // of the first of them, after the commands and their separator.
    m_st.HistoryMenuBase = static_cast<std::int16_t>(m_fileMenu->actions().size()
                                                     - DocumentState::kHistorySlots);
    m_gridModel->setGeometry(kDesignedGridColumns, static_cast<int>(kMaxLines));
    m_grid->setCurrentGridRow(1);
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    m_st.Changed = false;
    m_st.FileLines.clear();
    setDocumentCommands(false);
    startHistory();
    m_doc.setModifiedListener([this](bool on, bool flipped) { modifiedChanged(on, flipped); });
    connectJournal();
    m_findAgainAction->setEnabled(false);
    // A jump starts from the header line; nothing has been searched yet.
    m_st.JumpHistory[1] = "0";
    for (int k = 2; k <= DocumentState::kFindHistory; ++k)
        m_st.JumpHistory[k].clear();
    for (int k = 1; k <= DocumentState::kFindHistory; ++k)
        m_st.FindHistory[k].clear();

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
    connectButtons();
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
    m_grid->setAllColumnWidths(m_st.GridColWidth);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->hide();
    connectCellEdit();
}

void MainWindow::connectButtons()
{
    connect(m_openButton, &QPushButton::clicked, this, &MainWindow::openFileFromDialog);
    connect(m_viewButton, &QPushButton::clicked, this, &MainWindow::viewRecord);
    connect(m_editButton, &QPushButton::clicked, this, &MainWindow::editRecord);
    connect(m_lineOrderButton, &QPushButton::clicked, this, &MainWindow::editLineOrder);
    connect(m_itemSettingsButton, &QPushButton::clicked, this, &MainWindow::editItemSettings);
    connect(m_createButton, &QPushButton::clicked, this, &MainWindow::createNewFile);
    connect(m_switchViewButton, &QPushButton::clicked, this, &MainWindow::switchView);
}

void MainWindow::buildMenus()
{
    buildFileMenu();
    buildViewMenu();
    buildSearchMenu();
    buildSettingsMenu();
    buildHelpMenu();
}

void MainWindow::buildFileMenu()
{
    m_fileMenu = addMenu(*menuBar(), "MenuFile", "ﾌｧｲﾙ(&F)");
    m_openAction = addCommand(*this, m_fileMenu, "MenuFileOpen", "開く(&O)...", "Ctrl+O",
                              &MainWindow::openFileFromDialog);
    m_saveAction = addCommand(*this, m_fileMenu, "MenuOverWriteSave", "上書保存(&S)...", "Ctrl+S",
                              &MainWindow::saveOverFile);
    m_saveAsAction = addCommand(*this, m_fileMenu, "MenuAnotherSave", "別名保存(&A)...", nullptr,
                                &MainWindow::saveUnderOtherName);
    m_exitAction = addCommand(*this, m_fileMenu, "MenuExit", "終了(&X)", nullptr,
                              &MainWindow::exitProgram);
    m_fileMenu->addSeparator();
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
        QAction *a = m_fileMenu->addAction(QString());
        a->setObjectName(QStringLiteral("MenuFileOpen%1").arg(k));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { openFromHistory(k); });
        m_historyActions[k] = a;
    }
}

void MainWindow::buildViewMenu()
{
    QMenu *m = addMenu(*menuBar(), "MenuDisp", "表示(&D)");
    m_viewMenu = m;
    // Ctrl+Z and Ctrl+Y, as in every editor; the menu's other letters are taken.
    m_undoAction = addCommand(*this, m, "MenuUndo", "元に戻す(&U)", "Ctrl+Z", &MainWindow::undo);
    m_redoAction = addCommand(*this, m, "MenuRedo", "やり直し(&Y)", "Ctrl+Y", &MainWindow::redo);
    m->addSeparator();
    m_viewAction = addCommand(*this, m, "MenuView", "閲覧(&V)...", "Ctrl+V",
                              &MainWindow::viewRecord);
    m_editAction = addCommand(*this, m, "MenuEdit", "編集(&E)...", "Ctrl+E",
                              &MainWindow::editRecord);
    m_lineOrderAction = addCommand(*this, m, "MenuItemSet", "並順設定(&T)...", nullptr,
                                   &MainWindow::editLineOrder);
    m_itemSettingsAction = addCommand(*this, m, "MenuExchange", "項目設定(&G)...", nullptr,
                                      &MainWindow::editItemSettings);
    m_createAction = addCommand(*this, m, "MenuCreate", "新規作成(&N)...", nullptr,
                                &MainWindow::createNewFile);
    m_mergeAction = addCommand(*this, m, "MenuInport", "並順結合(&C)...", nullptr,
                               &MainWindow::mergeFile);
    m_convertAction = addCommand(*this, m, "MenuConvert", "型式変更(&K)...", nullptr,
                                 &MainWindow::convertQuotes);
    m_sortAction = addCommand(*this, m, "MenuSort", "並替(&S)...", "Ctrl+B",
                              &MainWindow::sortDocument);
    m_switchViewAction = addCommand(*this, m, "MenuDispChg", "表示切替(&R)", "Ctrl+R",
                                    &MainWindow::switchView);
    m_switchWidthsAction = addCommand(*this, m, "MenuGridWidthChg", "ｸﾞﾘｯﾄﾞ幅切替(&W)", "Ctrl+W",
                                      &MainWindow::switchGridWidths);
    m_rememberWidthsAction = addCommand(*this, m, "MenuGridWodthMem", "ｸﾞﾘｯﾄﾞ幅記憶(&M)", "Ctrl+M",
                                        &MainWindow::rememberGridWidths);
    m_fitColumnsAction = addCommand(*this, m, "MenuGridFit", "ｸﾞﾘｯﾄﾞ幅を合わせる(&F)", nullptr,
                                    &MainWindow::fitGridColumns);
    // Enabled while the widths before a fit can be given back (refreshWidthBackCommand).
    m_widthBackAction = addCommand(*this, m, "MenuGridWidthBack", "ｸﾞﾘｯﾄﾞ幅を戻す(&B)", nullptr,
                                   &MainWindow::restoreWidthsBeforeFit);
    // F2, the key that edits a cell in place in the spreadsheets users know.
    m_editCellAction = addCommand(*this, m, "MenuEditCell", "項目を編集(&I)", "F2",
                                  &MainWindow::editCell);
}

void MainWindow::buildSearchMenu()
{
    // The search and settings commands are connected with their dialogs
    // (connectDialogCommands).
    m_searchMenu = addMenu(*menuBar(), "MenuSearch", "検索(&S)");
    m_findAction = addCommand(*this, m_searchMenu, "MenuFind", "検索(&F)...", "Ctrl+F", nullptr);
    m_findAgainAction = addCommand(*this, m_searchMenu, "MenuReFind", "再検索(&L)", "Ctrl+L",
                                   nullptr);
    m_findPreviousAction = addCommand(*this, m_searchMenu, "MenuFindPrev", "前検索(&P)",
                                      "Ctrl+Shift+L", nullptr);
    // Find previous searches the text find again would: it is there whenever find again is.
    m_findPreviousAction->setEnabled(m_findAgainAction->isEnabled());
    connect(m_findAgainAction, &QAction::enabledChanged, m_findPreviousAction,
            &QAction::setEnabled);
    m_findListAction = addCommand(*this, m_searchMenu, "MenuFindList", "検索一覧(&A)...",
                                  "Ctrl+Shift+F", nullptr);
    m_jumpAction = addCommand(*this, m_searchMenu, "MenuJump", "ｼﾞｬﾝﾌﾟ(&J)...", "Ctrl+J", nullptr);
    m_replaceAction = addCommand(*this, m_searchMenu, "MenuReplace", "置換(&H)...", "Ctrl+H",
                                 &MainWindow::replaceText);
}

void MainWindow::buildSettingsMenu()
{
    QMenu *m = addMenu(*menuBar(), "MenuSetting", "環境設定(&K)");
    m_settingsMenu = m;
    m_positionsAction = addCommand(*this, m, "MenuFormPos", "画面位置保存(&F)...", nullptr,
                                   nullptr);
    m_historySettingsAction = addCommand(*this, m, "MenuFileOpenMem", "ﾌｧｲﾙ履歴設定(&H)...",
                                         nullptr, nullptr);
    m_gridSettingsAction = addCommand(*this, m, "MenuGridSet", "グリッド表示設定(&G)...", nullptr,
                                      nullptr);
    m_optionsAction = addCommand(*this, m, "MenuOptionSet", "各種設定(&O)...", nullptr, nullptr);
}

void MainWindow::buildHelpMenu()
{
    m_helpMenu = addMenu(*menuBar(), "MenuHelp", "ﾍﾙﾌﾟ(&H)");
    m_helpAction = addCommand(*this, m_helpMenu, "MenuHelpDisp", "ﾍﾙﾌﾟ表示(&C)", nullptr,
                              &MainWindow::showHelp);
}

void MainWindow::setDocumentCommands(bool loaded)
{
    for (QPushButton *b :
         {m_viewButton, m_editButton, m_lineOrderButton, m_itemSettingsButton, m_switchViewButton})
        b->setEnabled(loaded);
    for (QAction *a : {m_saveAction, m_saveAsAction, m_viewAction, m_editAction, m_lineOrderAction,
                       m_itemSettingsAction, m_mergeAction, m_convertAction, m_switchViewAction,
                       m_switchWidthsAction, m_findAction, m_findListAction, m_jumpAction,
                       m_sortAction, m_replaceAction, m_editCellAction, m_fitColumnsAction})
        a->setEnabled(loaded);
    m_searchMenu->menuAction()->setEnabled(loaded);
    m_createButton->setEnabled(!loaded);
    m_createAction->setEnabled(!loaded);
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
        if (watched == m_list)
            src = KeySource::List;
        else if (watched == m_grid)
            src = KeySource::Grid;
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
    const Qt::KeyboardModifiers mods = heldModifiers(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        // With unsaved changes the close asks whether to save them, in place of this question.
        if (m_st.ConfirmDialogs && !m_doc.isModified()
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
    case Qt::Key_F4:
        if (mods != Qt::NoModifier)
            return false;
        switchToOtherProgram();
        return true;
    case Qt::Key_C:
        // Ctrl+C: the selected cells (grid) or lines (list); Ctrl+Shift+C: the grid's
        // selected rows as whole lines.
        if (src == KeySource::Buttons
            || (mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier)))
            return false;
        if (src == KeySource::Grid && mods == Qt::ControlModifier)
            copyGridCells();
        else if (src == KeySource::Grid)
            copyGridLines();
        else if (mods == Qt::ControlModifier)
            copyListLines();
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
    if (!mayGiveUpDocument())
        return false;
    // Should the session close the window after this, it does not ask a second time.
    m_closeSettled = true;
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The menu, Esc and the window's close button all come here.
    if (!std::exchange(m_closeSettled, false) && !mayGiveUpDocument()) {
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
    m_st.FileLines.clear();
    recordPlacement(m_st, kWinMain, *this);
    m_settingsFile.writeAtExit(widths);
}
