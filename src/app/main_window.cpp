#include "app/main_window.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSessionManager>
#include <QUrl>
#include <QVBoxLayout>

#include "core/grid_fill.h"
#include "core/grid_widths.h"
#include "core/history.h"
#include "core/line_check.h"
#include "document/line_list_model.h"
#include "document/main_list_line_delegate.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "platform/short_wait.h"
#include "platform/x11_window_switcher.h"
#include "records/new_file_window.h"
#include "restructure/item_settings_window.h"
#include "restructure/line_order_window.h"
#include "restructure/merge_window.h"
#include "restructure/quote_window.h"
#include "ui/file_reading.h"
#include "ui/file_writing.h"
#include "ui/path_check.h"
#include "ui/placement.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

constexpr const char *kCaption = "Celdo (ﾒｲﾝ)";
constexpr const char *kAskExit = "    終了しますか。           ";
constexpr const char *kAskSaveChanges = "    変更を保存しますか。           ";
constexpr const char *kAskOverwriteChanged =
    "    ファイルが他のプログラムによって変更されています。上書きしますか。           ";
constexpr const char *kAskCreateDeleted =
    "    ファイルが他のプログラムによって削除されています。作成し直しますか。           ";
// After the file name in the caption while the document holds unsaved changes.
constexpr const char *kModifiedMark = " *";
constexpr const char *kAskExtension = "    拡張子(CSV)を付加しますか。           ";
constexpr const char *kGridNotLoaded = "   グリッドが読み込まれていません。           ";
constexpr const char *kNoWidths = "   グリッド幅が記憶されていません。           ";
constexpr const char *kAskRemember = "   グリッド幅を記憶しますか。           ";
constexpr const char *kAskDropBytes =
    "    このファイルには読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
    "    上書保存するとそれらは失われます。上書保存しますか。           ";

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
// Each refill names its step in the caption, then lets the window system draw that caption
// before the long work starts; otherwise the user would look at a stale caption while a large
// document is filled in.
constexpr std::int32_t kCaptionDrawWait = 500;

QString menuText(const std::string &path)
{
    // A path is shown as it is: an ampersand in it is no accelerator.
    return displayPath(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

MainWindow::MainWindow(Platform &pf, const std::string &startupFile, QWidget *parent)
    : QMainWindow(parent), m_pf(pf)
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
    m_st.HistoryMenuBase =
        static_cast<std::int16_t>(m_fileMenu->actions().size() - DocumentState::kHistorySlots);
    m_gridModel->setGeometry(kDesignedGridColumns, static_cast<int>(kMaxLines));
    m_grid->setCurrentGridRow(1);
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    m_st.Changed = false;
    m_st.FileLines.clear();
    setDocumentCommands(false);
    startHistory();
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
}

MainWindow::~MainWindow()
{
    writeSettingsAtExit();
}

void MainWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    m_panel = new QFrame(central);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_panel->setFixedHeight(26);
    const char *captions[] = {"開く(&O)...", "閲覧(&V)...", "編集(&E)...", "並順(&T)...",
                              "項目(&G)...", "新規(&N)...", "表示(&R)"};
    const char *names[] = {"BtnFileOpen", "BtnView", "BtnEdit", "BtnItemSet",
                           "BtnExchange", "BtnCreate", "BtnDispChg"};
    QPushButton **targets[] = {&m_openButton, &m_viewButton, &m_editButton,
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
    box->addWidget(m_panel);

    m_listModel = new LineListModel(this);
    m_list = new QListView(central);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setAccessibleName(QString::fromUtf8("ファイルの行"));
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new MainListLineDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFont(uiFont(19));
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(pal);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    box->addWidget(m_list, 1);

    m_gridModel = new GridModel(this);
    m_grid = new GridView(*m_gridModel, central);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setAllColumnWidths(m_st.GridColWidth);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->hide();
    box->addWidget(m_grid, 1);

    setCentralWidget(central);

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
    auto menu = [this](const char *name, const char *title) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto add = [this](QMenu *menu, const char *name, const char *text, const char *shortcut,
                      void (MainWindow::*handler)()) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        if (shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };

    m_fileMenu = menu("MenuFile", "ﾌｧｲﾙ(&F)");
    m_openAction = add(m_fileMenu, "MenuFileOpen", "開く(&O)...", "Ctrl+O",
                       &MainWindow::openFileFromDialog);
    m_saveAction = add(m_fileMenu, "MenuOverWriteSave", "上書保存(&S)...", "Ctrl+S",
                       &MainWindow::saveOverFile);
    m_saveAsAction = add(m_fileMenu, "MenuAnotherSave", "別名保存(&A)...", nullptr,
                         &MainWindow::saveUnderOtherName);
    m_exitAction = add(m_fileMenu, "MenuExit", "終了(&X)", nullptr, &MainWindow::exitProgram);
    m_fileMenu->addSeparator();
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
        QAction *a = m_fileMenu->addAction(QString());
        a->setObjectName(QStringLiteral("MenuFileOpen%1").arg(k));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { openFromHistory(k); });
        m_historyActions[k] = a;
    }

    m_viewMenu = menu("MenuDisp", "表示(&D)");
    // Ctrl+Z and Ctrl+Y, as in every editor; the menu's other letters are taken.
    m_undoAction = add(m_viewMenu, "MenuUndo", "元に戻す(&U)", "Ctrl+Z", &MainWindow::undo);
    m_redoAction = add(m_viewMenu, "MenuRedo", "やり直し(&Y)", "Ctrl+Y", &MainWindow::redo);
    m_viewMenu->addSeparator();
    m_viewAction = add(m_viewMenu, "MenuView", "閲覧(&V)...", "Ctrl+V", &MainWindow::viewRecord);
    m_editAction = add(m_viewMenu, "MenuEdit", "編集(&E)...", "Ctrl+E", &MainWindow::editRecord);
    m_lineOrderAction = add(m_viewMenu, "MenuItemSet", "並順設定(&T)...", nullptr,
                            &MainWindow::editLineOrder);
    m_itemSettingsAction = add(m_viewMenu, "MenuExchange", "項目設定(&G)...", nullptr,
                               &MainWindow::editItemSettings);
    m_createAction = add(m_viewMenu, "MenuCreate", "新規作成(&N)...", nullptr,
                         &MainWindow::createNewFile);
    m_mergeAction = add(m_viewMenu, "MenuInport", "並順結合(&C)...", nullptr, &MainWindow::mergeFile);
    m_convertAction = add(m_viewMenu, "MenuConvert", "型式変更(&K)...", nullptr,
                          &MainWindow::convertQuotes);
    m_switchViewAction = add(m_viewMenu, "MenuDispChg", "表示切替(&R)", "Ctrl+R",
                             &MainWindow::switchView);
    m_switchWidthsAction = add(m_viewMenu, "MenuGridWidthChg", "ｸﾞﾘｯﾄﾞ幅切替(&W)", "Ctrl+W",
                               &MainWindow::switchGridWidths);
    m_rememberWidthsAction = add(m_viewMenu, "MenuGridWodthMem", "ｸﾞﾘｯﾄﾞ幅記憶(&M)", "Ctrl+M",
                                 &MainWindow::rememberGridWidths);

    // The search and settings commands are connected with their dialogs
    // (connectDialogCommands).
    m_searchMenu = menu("MenuSearch", "検索(&S)");
    m_findAction = add(m_searchMenu, "MenuFind", "検索(&F)...", "Ctrl+F", nullptr);
    m_findAgainAction = add(m_searchMenu, "MenuReFind", "再検索(&L)", "Ctrl+L", nullptr);
    m_jumpAction = add(m_searchMenu, "MenuJump", "ｼﾞｬﾝﾌﾟ(&J)...", "Ctrl+J", nullptr);

    m_settingsMenu = menu("MenuSetting", "環境設定(&K)");
    m_positionsAction = add(m_settingsMenu, "MenuFormPos", "画面位置保存(&F)...", nullptr, nullptr);
    m_historySettingsAction =
        add(m_settingsMenu, "MenuFileOpenMem", "ﾌｧｲﾙ履歴設定(&H)...", nullptr, nullptr);
    m_gridSettingsAction =
        add(m_settingsMenu, "MenuGridSet", "グリッド表示設定(&G)...", nullptr, nullptr);
    m_optionsAction = add(m_settingsMenu, "MenuOptionSet", "各種設定(&O)...", nullptr, nullptr);

    m_helpMenu = menu("MenuHelp", "ﾍﾙﾌﾟ(&H)");
    m_helpAction = add(m_helpMenu, "MenuHelpDisp", "ﾍﾙﾌﾟ表示(&C)", nullptr, &MainWindow::showHelp);
}

void MainWindow::setDocumentCommands(bool loaded)
{
    for (QPushButton *b : {m_viewButton, m_editButton, m_lineOrderButton, m_itemSettingsButton,
                           m_switchViewButton})
        b->setEnabled(loaded);
    for (QAction *a : {m_saveAction, m_saveAsAction, m_viewAction, m_editAction,
                       m_lineOrderAction, m_itemSettingsAction, m_mergeAction, m_convertAction,
                       m_switchViewAction, m_switchWidthsAction, m_findAction, m_jumpAction})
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
        if (m_st.ConfirmDialogs && !m_st.Modified
            && m_pf.messages.show(MsgKind::Information, kAskExit, MsgButtons::YesNo) != MsgAnswer::Yes)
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

// ---- opening ---------------------------------------------------------------------------

void MainWindow::showListInsteadOfGrid()
{
    if (gridVisible()) {
        m_list->show();
        m_grid->hide();
        m_list->setFocus();
    }
}

LoadOutcome MainWindow::loadDocument(ReadingMode mode)
{
    TextLines lines;
    LoadRecord record;
    offerInterruptedSave(m_pf, m_st.FileName);
    // Taken before the read: a write by another program while we read gives the file
    // another stamp than this, and the next save asks.
    std::optional<FileStamp> stamp = m_pf.files.stamp(m_st.FileName);
    const LoadOutcome r = readCheckedFile(m_pf, m_st.FileName, mode, lines, &record);
    // The old document stays as it was: nothing of a file we could not read replaces it.
    if (r == LoadOutcome::ReadError)
        return r;
    m_fileStamp = stamp;
    if (r == LoadOutcome::Success) {
        m_st.FileLines = std::move(lines);
        m_st.BytesDropped = record.bytesDropped;
        m_loaded = std::move(record);
    } else {
        m_st.FileLines.clear();
        m_st.BytesDropped = false;
        m_loaded = LoadRecord{};
    }
    return r;
}

void MainWindow::showLoadedDocument()
{
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    m_grid->setCurrentGridRow(1);
    m_st.Changed = false;
    m_st.Modified = false;
    startHistory();
    refillList();
    setDocumentCommands(true);
    selectLine(0);
    // The list takes the keyboard focus after every load, so that Down walks the lines and
    // the commands act on the line walked to. In a window not yet shown (the start-up file)
    // or not active (a drop from the file manager) it takes the focus when the window does.
    QWidget::setTabOrder(m_list, m_openButton);
    m_list->setFocus();
}

void MainWindow::showEmptyDocument()
{
    setDocumentCommands(false);
    m_findAgainAction->setEnabled(false);
    m_st.FileLines.clear();
    m_st.Modified = false;
    startHistory();
    refillList();
}

LoadOutcome MainWindow::openDocument(const std::string &path, ReadingMode mode)
{
    const std::string before = m_st.FileName;
    m_st.FileName = path;
    const LoadOutcome r = loadDocument(mode);
    if (r == LoadOutcome::ReadError) {
        // Still bound to its own file: a later save must not go to the one we could not read.
        m_st.FileName = before;
        return r;
    }
    if (r == LoadOutcome::Success)
        showLoadedDocument();
    else
        showEmptyDocument();
    return r;
}

void MainWindow::historyAfterOpen(LoadOutcome r)
{
    if (r == LoadOutcome::ReadError)
        return;
    if (r == LoadOutcome::Success)
        addToHistory(m_st, m_st.FileName);
    trimHistory(m_st);
    refreshHistoryMenu();
}

void MainWindow::openFileFromDialog()
{
    if (!mayGiveUpDocument())
        return;
    std::optional<std::string> chosen = m_pf.dialogs.openFile(this);
    if (!chosen || !acceptPath(*chosen, m_pf.messages))
        return;
    if (!m_pf.files.exists(*chosen)) {
        // The document stays bound to its own file: a later save must not go to the name
        // that was mistyped here.
        m_pf.messages.show(MsgKind::Warning, kFileMissingText, MsgButtons::Abort);
        return;
    }
    showListInsteadOfGrid();
    historyAfterOpen(openDocument(*chosen, ReadingMode::ReadToEnd));
}

void MainWindow::openTargetFile()
{
    showListInsteadOfGrid();
    if (!m_pf.files.exists(m_st.OpenTarget)) {
        m_pf.messages.show(MsgKind::Warning, kFileMissingText, MsgButtons::Abort);
        m_st.OpenFailed = true;
        return;
    }
    m_pathOpenOutcome = openDocument(m_st.OpenTarget, ReadingMode::ReadToEnd);
    if (m_pathOpenOutcome == LoadOutcome::Success) {
        trimHistory(m_st);
        refreshHistoryMenu();
    }
}

void MainWindow::openFromHistory(int k)
{
    if (!mayGiveUpDocument())
        return;
    showListInsteadOfGrid();
    m_st.OpenTarget = m_st.OpenFileNames[k];
    m_st.OpenFailed = false;
    openTargetFile();
    if (m_st.OpenFailed || m_pathOpenOutcome == LoadOutcome::ReadError)
        return;
    promoteInHistory(m_st, k);
    trimHistory(m_st);
    refreshHistoryMenu();
}

void MainWindow::openDroppedFile(const std::string &path)
{
    if (!acceptPath(path, m_pf.messages) || !mayGiveUpDocument())
        return;
    showListInsteadOfGrid();
    historyAfterOpen(openDocument(path, ReadingMode::ReadToEnd));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime && mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty() || !mime->urls().first().isLocalFile())
        return;
    event->acceptProposedAction();
    const std::string path = QFile::encodeName(mime->urls().first().toLocalFile()).toStdString();
    if (isMinimized())
        showNormal();
    openDroppedFile(path);
}

void MainWindow::refreshHistoryMenu()
{
    for (int k = DocumentState::kHistorySlots; k >= 1; --k) {
        if (m_st.OpenFileNames[k] != "none") {
            m_historyActions[k]->setText(menuText(m_st.OpenFileNames[k]));
            m_historyActions[k]->setVisible(true);
        } else {
            m_historyActions[k]->setVisible(false);
        }
    }
}

// ---- list ------------------------------------------------------------------------------

QString MainWindow::captionFileName() const
{
    QString name = displayPath(m_st.FileName);
    if (m_st.Modified)
        name += QString::fromUtf8(kModifiedMark);
    return name;
}

void MainWindow::setCaptionStatus(const char *status)
{
    setWindowTitle(QString::fromUtf8(m_st.MainCaption) + QStringLiteral("    ")
                   + captionFileName() + QStringLiteral("    ") + QString::fromUtf8(status));
}

void MainWindow::setCaptionCount(int count)
{
    char num[16];
    std::snprintf(num, sizeof num, "%5d", count);
    setWindowTitle(QString::fromUtf8(m_st.MainCaption) + QStringLiteral("    ")
                   + captionFileName() + QStringLiteral("    ")
                   + QString::fromUtf8("全行数 : ") + QString::fromLatin1(num));
}

void MainWindow::refillList()
{
    setCaptionStatus("項目の読込開始");
    // Drawn before the list takes in the lines, which on a large document takes a while.
    shortWait(m_pf.events, kCaptionDrawWait);
    m_listModel->setLines(listSnapshot());
    // Nothing is selected in the new lines until the caller selects a line.
    m_list->selectionModel()->clear();
    setCaptionCount(m_listModel->rowCount());
}

std::shared_ptr<const TextLines> MainWindow::listSnapshot() const
{
    std::shared_ptr<const TextLines> loaded = m_loaded.scans.lines();
    if (loaded && loaded->sameLinesAs(m_st.FileLines))
        return loaded;
    return std::make_shared<const TextLines>(m_st.FileLines);
}

int MainWindow::selectedLine() const
{
    const QModelIndexList sel = m_list->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void MainWindow::selectLine(int index)
{
    if (index < 0 || index >= m_listModel->rowCount()) {
        m_list->clearSelection();
        return;
    }
    const QModelIndex i = m_listModel->index(index);
    m_list->setCurrentIndex(i);
    m_list->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(i);
}

bool MainWindow::gridVisible() const
{
    return !m_grid->isHidden();
}

// ---- saving ----------------------------------------------------------------------------

bool MainWindow::writeDocument(const std::string &path)
{
    // Written back with the line ends its file had, so that an LF file stays one.
    return writeFileOrWarn(m_pf, path, m_st.FileLines, m_loaded.lineEnd);
}

void MainWindow::saveOverFile()
{
    // The dialog only confirms the command: the document goes to its own file.
    if (!m_pf.dialogs.saveFile(this, "ﾌｧｲﾙの上書保存", m_st.FileName))
        return;
    saveToOwnFile();
}

bool MainWindow::saveToOwnFile()
{
    if (!overwriteChangedFile() || !overwriteDroppingBytes())
        return false;
    if (!writeDocument(m_st.FileName))
        return false;
    ownFileWritten();
    return true;
}

void MainWindow::ownFileWritten()
{
    // The file holds nothing more than the document, and nothing less.
    m_st.BytesDropped = false;
    m_fileStamp = m_pf.files.stamp(m_st.FileName);
    m_history.markSaved();
    setModified(false);
}

bool MainWindow::overwriteChangedFile()
{
    // Nothing known of the file as it was read: nothing to compare with.
    if (!m_fileStamp)
        return true;
    const std::optional<FileStamp> now = m_pf.files.stamp(m_st.FileName);
    if (now == m_fileStamp)
        return true;
    if (!now)
        return m_pf.messages.show(MsgKind::Information, kAskCreateDeleted, MsgButtons::YesNo)
               == MsgAnswer::Yes;
    // はい throws away what the other program wrote: Enter answers いいえ.
    return m_pf.messages.show(MsgKind::Information, kAskOverwriteChanged,
                              MsgButtons::YesNoDefaultNo)
           == MsgAnswer::Yes;
}

void MainWindow::setModified(bool on)
{
    // Whatever was said about earlier changes does not cover these.
    if (on)
        m_closeSettled = false;
    if (m_st.Modified == on)
        return;
    m_st.Modified = on;
    // The caption at rest names the file and its line count; a refill that follows
    // writes its own steps with the mark.
    if (!m_st.FileName.empty())
        setCaptionCount(m_listModel->rowCount());
}

bool MainWindow::mayGiveUpDocument()
{
    if (!m_st.Modified)
        return true;
    switch (m_pf.messages.show(MsgKind::Information, kAskSaveChanges, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        // A save that did not happen keeps the document and stops what asked.
        return saveToOwnFile();
    case MsgAnswer::No:
        return true;
    default:
        return false;
    }
}

bool MainWindow::allowSessionEnd(bool mayAsk)
{
    // Without leave to ask there is no one to answer: the session ends as it would have.
    if (!mayAsk)
        return true;
    if (!mayGiveUpDocument())
        return false;
    // Should the session close the window after this, it does not ask a second time.
    m_closeSettled = true;
    return true;
}

bool MainWindow::overwriteDroppingBytes()
{
    // The file holds more than the document: writing the document over it cuts it.
    if (!m_st.BytesDropped)
        return true;
    return m_pf.messages.show(MsgKind::Information, kAskDropBytes, MsgButtons::YesNoDefaultNo)
           == MsgAnswer::Yes;
}

void MainWindow::saveUnderOtherName()
{
    std::optional<std::string> chosen = m_pf.dialogs.saveFile(this, "ﾌｧｲﾙの別名保存", std::string());
    if (!chosen || !acceptPath(*chosen, m_pf.messages))
        return;
    std::string name = *chosen;
    if (name.find('.') == std::string::npos
        && m_pf.messages.show(MsgKind::Information, kAskExtension, MsgButtons::YesNo) == MsgAnswer::Yes) {
        name += ".CSV";
        if (!acceptPath(name, m_pf.messages))
            return;
    }
    // The name chosen may be the document's own file under another spelling (a second link,
    // another way through the folders): that is an overwrite, with its question, and then
    // the file holds the document, written by us.
    const std::optional<FileStamp> target = m_pf.files.stamp(name);
    const std::optional<FileStamp> own = m_pf.files.stamp(m_st.FileName);
    const bool ownFile = target && own && target->sameFile(*own);
    if (ownFile && !overwriteChangedFile())
        return;
    if (writeDocument(name) && ownFile)
        ownFileWritten();
}

// ---- grid ------------------------------------------------------------------------------

bool MainWindow::gridHoldsFile() const
{
    return m_gridModel->cell(0, 0) == m_st.FileName;
}

void MainWindow::applyRememberedWidths(int slot)
{
    // A hand-edited list may hold more entries than the grid has columns, or entries that
    // are no numbers: what fits is applied, the rest skipped.
    const std::vector<std::optional<int>> widths = parseWidths(m_st.ResumeColumNum[slot]);
    const std::size_t columns = static_cast<std::size_t>(m_gridModel->gridColumnCount());
    for (std::size_t c = 0; c < widths.size() && c < columns; ++c)
        if (widths[c])
            m_grid->setGridColumnWidth(static_cast<int>(c), *widths[c]);
}

void MainWindow::refillGrid()
{
    if (!m_st.GridDisp)
        return;
    setCaptionStatus("項目の検査開始");
    // Every line is checked and split into cells while the caption is drawn; the check's
    // warnings come once the caption is there, as they did when the check followed the wait.
    std::shared_ptr<const TextLines> shown = m_listModel->lines();
    if (!shown || !shown->sameLinesAs(m_st.FileLines))
        shown = std::make_shared<const TextLines>(m_st.FileLines);
    BackgroundGridFill fill(shown, m_st.FileName, &m_loaded.scans);
    shortWait(m_pf.events, kCaptionDrawWait);
    // Lines changed during the wait (a command its events ran) are checked as they are now.
    GridTable table = fill.lines().sameLinesAs(m_st.FileLines)
                          ? fill.take(m_pf.messages)
                          : fillGridTable(m_st.FileLines, m_st.FileName, m_pf.messages,
                                          &m_loaded.scans, m_listModel->lines());
    const bool failed = table.failed;
    const int columns = table.columns;
    const int rows = table.rowCount();
    m_st.GridLoaded = true;
    setCaptionStatus("項目の幅設定開始");
    // Drawn before the grid takes in the cells and sizes its columns, the second long step.
    shortWait(m_pf.events, kCaptionDrawWait);
    m_gridModel->setTable(std::move(table), columns, rows);
    m_grid->setAllColumnWidths(m_st.GridColWidth);
    if (!failed && m_st.GridResum) {
        m_settingsFile.readRememberedWidths();
        if (const int slot = findResumeSlot(m_st, m_st.FileName))
            applyRememberedWidths(slot);
        m_st.GridWidthResumed = true;
    }
    setCaptionCount(m_listModel->rowCount());
}

void MainWindow::switchView()
{
    if (!m_st.GridLoaded)
        refillGrid();
    if (!m_list->isHidden()) {
        if (m_listModel->rowCount() == 0)
            return;
        m_grid->show();
        m_list->hide();
        m_grid->setCurrentGridRow(std::max(1, selectedLine() + 1));
        m_grid->setFocus();
    } else {
        m_list->show();
        m_grid->hide();
        selectLine(m_grid->currentGridRow() - 1);
        m_list->setFocus();
    }
}

void MainWindow::switchGridWidths()
{
    if (!gridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    m_settingsFile.readRememberedWidths();
    const int slot = findResumeSlot(m_st, m_st.FileName);
    if (slot == 0) {
        m_pf.messages.show(MsgKind::Warning, kNoWidths, MsgButtons::Abort);
        return;
    }
    if (m_st.GridWidthResumed) {
        m_grid->setAllColumnWidths(m_st.GridColWidth);
        m_st.GridWidthResumed = false;
    } else {
        applyRememberedWidths(slot);
        m_st.GridWidthResumed = true;
    }
}

void MainWindow::rememberGridWidths()
{
    if (!gridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    if (m_pf.messages.show(MsgKind::Information, kAskRemember, MsgButtons::YesNo) != MsgAnswer::Yes
        || !m_st.GridDisp || m_st.FileName.empty())
        return;
    m_settingsFile.rememberWidths(m_grid->columnWidths());
}

// ---- the windows on the document ------------------------------------------------------

EditHistory::Place MainWindow::currentPlace() const
{
    // The commands act on the grid's row while the grid is shown.
    const bool grid = gridVisible();
    return {grid ? m_grid->currentGridRow() - 1 : selectedLine(), grid};
}

void MainWindow::recordWindowChange(const TextLines &before, EditHistory::Place at)
{
    if (m_st.Changed) {
        m_history.record(before, at, m_st.FileLines, {m_st.CurrentRow, gridVisible()});
        refreshUndoCommands();
        // A change that came back to the saved lines (or changed none) leaves nothing unsaved.
        setModified(!m_history.atSavedPoint());
        refillList();
    }
    selectLine(m_st.CurrentRow);
    if (m_st.Changed)
        refillGrid();
    if (m_gridModel->gridRowCount() == m_listModel->rowCount() + 1)
        m_grid->setCurrentGridRow(m_st.CurrentRow + 1);
}

void MainWindow::openRecord(RecordWindow::Mode mode)
{
    RecordWindow *w = m_windows.record;
    if (!w)
        return;
    w->place();
    const int row = gridVisible() ? m_grid->currentGridRow() - 1 : selectedLine();
    // A line is needed to show, and it must be one of the document's.
    if (selectedLine() < 0 || row < 0 || row >= static_cast<int>(m_st.FileLines.size())) {
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return;
    }
    TextLines before = m_st.FileLines;
    EditHistory::Place at = currentPlace();
    // Each record saved is a step of its own, taken back with its line selected.
    w->setWriteListener([this, &before, &at](int saved) {
        const EditHistory::Place place{saved, gridVisible()};
        m_history.record(before, place, m_st.FileLines, place);
        before = m_st.FileLines;
        at = place;
    });
    // A line the record window refuses to show leaves the document and the views as they are.
    const bool shown = w->run(row, mode);
    w->setWriteListener(nullptr);
    if (!shown)
        return;
    recordWindowChange(before, at);
}

void MainWindow::viewRecord()
{
    openRecord(RecordWindow::Mode::View);
}

void MainWindow::editRecord()
{
    openRecord(RecordWindow::Mode::Edit);
}

void MainWindow::openWorkList(WorkListWindow *window)
{
    if (!window)
        return;
    window->place();
    const TextLines before = m_st.FileLines;
    const EditHistory::Place at = currentPlace();
    m_st.CurrentRow = static_cast<std::int16_t>(selectedLine());
    m_st.Changed = false;
    window->run();
    recordWindowChange(before, at);
}

void MainWindow::startHistory()
{
    m_history.reset();
    refreshUndoCommands();
}

void MainWindow::refreshUndoCommands()
{
    m_undoAction->setEnabled(m_history.canUndo());
    m_redoAction->setEnabled(m_history.canRedo());
}

void MainWindow::undo()
{
    if (!m_history.canUndo())
        return;
    showRestored(m_history.undo(m_st.FileLines));
}

void MainWindow::redo()
{
    if (!m_history.canRedo())
        return;
    showRestored(m_history.redo(m_st.FileLines));
}

void MainWindow::showRestored(EditHistory::Place place)
{
    refreshUndoCommands();
    // Back at the lines last saved, nothing is unsaved any more.
    setModified(!m_history.atSavedPoint());
    m_st.CurrentRow = static_cast<std::int16_t>(place.row);
    // Refilled and selected as after a window that changed the document.
    refillList();
    selectLine(place.row);
    refillGrid();
    if (place.row >= 0 && m_gridModel->gridRowCount() == m_listModel->rowCount() + 1)
        m_grid->setCurrentGridRow(place.row + 1);
    if (place.grid && !gridVisible() && m_listModel->rowCount() > 0) {
        m_grid->show();
        m_list->hide();
        m_grid->setFocus();
    } else if (!place.grid && gridVisible()) {
        m_list->show();
        m_grid->hide();
        m_list->setFocus();
    }
}

void MainWindow::editLineOrder() { openWorkList(m_windows.lineOrder); }
void MainWindow::editItemSettings() { openWorkList(m_windows.itemSettings); }
void MainWindow::mergeFile() { openWorkList(m_windows.merge); }
void MainWindow::convertQuotes() { openWorkList(m_windows.quotes); }

void MainWindow::createNewFile()
{
    NewFileWindow *w = m_windows.newFile;
    if (!w || !mayGiveUpDocument())
        return;
    w->place();
    m_st.CreateSaved = false;
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    m_grid->setCurrentGridRow(1);
    m_st.Changed = false;
    w->run();
    // The new file is the document now, written as it stands: its commands are those of a
    // loaded one.
    if (m_st.CreateSaved) {
        m_st.Modified = false;
        m_fileStamp = m_pf.files.stamp(m_st.FileName);
        // The new file was written with CR LF, and so is every later save of it.
        m_loaded.lineEnd = LineEnd::CrLf;
        startHistory();
        setDocumentCommands(true);
    }
    if (m_st.Changed)
        refillList();
    if (m_st.CreateSaved) {
        selectLine(0);
        m_list->setFocus();
    }
}

// ---- closing ---------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The menu, Esc and the window's close button all come here.
    if (!std::exchange(m_closeSettled, false) && !mayGiveUpDocument()) {
        event->ignore();
        return;
    }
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
