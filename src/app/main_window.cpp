#include "app/main_window.h"

#include <cstdio>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/file_reading.h"
#include "ui/path_check.h"
#include "ui/placement.h"
#include "ui/window_common.h"
#include "ui/working_window.h"
#include "core/grid_fill.h"
#include "core/grid_widths.h"
#include "core/history.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "document/list_line_delegate.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "platform/x11_window_switcher.h"
#include "records/record_window.h"



namespace {

constexpr const char *kCaption = "Celdo (ﾒｲﾝ)";
constexpr const char *kAskExit = "    終了しますか。           ";
constexpr const char *kAskExtension = "    拡張子(CSV)を付加しますか。           ";
constexpr const char *kSelectLine = "    項目を選択して下さい。           ";
constexpr const char *kGridNotLoaded = "   グリッドが読み込まれていません。           ";
constexpr const char *kNoWidths = "   グリッド幅が記憶されていません。           ";
constexpr const char *kAskRemember = "   グリッド幅を記憶しますか。           ";
constexpr const char *kAskDropBytes =
    "    このファイルには読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
    "    上書保存するとそれらは失われます。上書保存しますか。           ";

std::string shown(const std::string &path) { return displayPath(path).toStdString(); }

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
    resize(604, 420);
    buildLayout();
    buildMenus();
    connectDialogCommands();

    // FormCreate.
    setAcceptDrops(true);
    m_st.MainCaption = kCaption;
    const std::optional<IniFile> settings = readSettingsFile(true);
    m_settingsUnreadable = !settings;
    readSettings(settings.value_or(IniFile()), m_st);
    const int listWidth = 604; // the list's designed width, before placement changes it
    placeWindow(*this, kWinMain, m_st, m_pf.screen);
    m_listModel->setLineWidth(listWidth * 50 / 10);
    m_st.HistoryMenuBase = static_cast<std::int16_t>(MenuFile->actions().size() - 9);
    m_gridModel->setGeometry(5, 10000);
    StringGrid1->setCurrentGridRow(1);
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    m_st.Changed = false;
    m_st.FileLines.clear();
    setDocumentCommands(false);
    MenuReFind->setEnabled(false);
    m_st.JumpHistory[1] = "0";
    m_st.JumpHistory[2].clear();
    m_st.JumpHistory[3].clear();
    for (int k = 1; k <= 3; ++k)
        m_st.FindHistory[k].clear();

    if (!startupFile.empty()) {
        const LoadOutcome r = openDocument(startupFile, ReadingMode::A);
        if (r == LoadOutcome::ReadError)
            HistoryMenuRefresh();
        else
            historyAfterOpen(r);
    } else {
        HistoryMenuRefresh();
    }
}

MainWindow::~MainWindow()
{
    FormDestroy();
}

void MainWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setFixedHeight(26);
    const char *captions[] = {"開く(&O)...", "閲覧(&V)...", "編集(&E)...", "並順(&T)...",
                              "項目(&G)...", "新規(&N)...", "表示(&R)"};
    const char *names[] = {"BtnFileOpen", "BtnView", "BtnEdit", "BtnItemSet",
                           "BtnExchange", "BtnCreate", "BtnDispChg"};
    QPushButton **targets[] = {&BtnFileOpen, &BtnView, &BtnEdit, &BtnItemSet,
                             &BtnExchange, &BtnCreate, &BtnDispChg};
    for (int i = 0; i < 7; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(captions[i]), Panel1);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setGeometry(1 + 85 * i, 0, 85, 25);
        b->installEventFilter(this);
        *targets[i] = b;
    }
    box->addWidget(Panel1);

    m_listModel = new LineListModel(this);
    ListBox1 = new QListView(central);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(m_listModel);
    ListBox1->setItemDelegate(new ListLineDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setFont(uiFont(19));
    QPalette pal = ListBox1->palette();
    pal.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(pal);
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
    box->addWidget(ListBox1, 1);

    m_gridModel = new GridModel(this);
    StringGrid1 = new GridView(*m_gridModel, central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAllColumnWidths(m_st.GridColWidth);
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->hide();
    box->addWidget(StringGrid1, 1);

    setCentralWidget(central);

    connect(BtnFileOpen, &QPushButton::clicked, this, &MainWindow::MenuFileOpenClick);
    connect(BtnView, &QPushButton::clicked, this, &MainWindow::MenuViewClick);
    connect(BtnEdit, &QPushButton::clicked, this, &MainWindow::MenuEditClick);
    connect(BtnItemSet, &QPushButton::clicked, this, &MainWindow::MenuItemSetClick);
    connect(BtnExchange, &QPushButton::clicked, this, &MainWindow::MenuExchangeClick);
    connect(BtnCreate, &QPushButton::clicked, this, &MainWindow::MenuCreateClick);
    connect(BtnDispChg, &QPushButton::clicked, this, &MainWindow::BtnDispChgClick);
}

void MainWindow::buildMenus()
{
    auto add = [this](QMenu *menu, const char *name, const char *text, const char *shortcut,
                      void (MainWindow::*handler)()) {
        QAction *a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        if (shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    MenuFile = menuBar()->addMenu(QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    MenuFileOpen = add(MenuFile, "MenuFileOpen", "開く(&O)...", "Ctrl+O", &MainWindow::MenuFileOpenClick);
    MenuOverWriteSave = add(MenuFile, "MenuOverWriteSave", "上書保存(&S)...", "Ctrl+S",
                            &MainWindow::MenuOverWriteSaveClick);
    MenuAnotherSave = add(MenuFile, "MenuAnotherSave", "別名保存(&A)...", nullptr,
                          &MainWindow::MenuAnotherSaveClick);
    MenuExit = add(MenuFile, "MenuExit", "終了(&X)", nullptr, &MainWindow::MenuExitClick);
    MenuFile->addSeparator();
    for (int k = 1; k <= 9; ++k) {
        QAction *a = MenuFile->addAction(QString());
        a->setObjectName(QStringLiteral("MenuFileOpen%1").arg(k));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { MenuFileOpenHistoryClick(k); });
        MenuFileOpenN[k] = a;
    }

    MenuDisp = menuBar()->addMenu(QString::fromUtf8("表示(&D)"));
    MenuView = add(MenuDisp, "MenuView", "閲覧(&V)...", "Ctrl+V", &MainWindow::MenuViewClick);
    MenuEdit = add(MenuDisp, "MenuEdit", "編集(&E)...", "Ctrl+E", &MainWindow::MenuEditClick);
    MenuItemSet = add(MenuDisp, "MenuItemSet", "並順設定(&T)...", nullptr, &MainWindow::MenuItemSetClick);
    MenuExchange = add(MenuDisp, "MenuExchange", "項目設定(&G)...", nullptr, &MainWindow::MenuExchangeClick);
    MenuCreate = add(MenuDisp, "MenuCreate", "新規作成(&N)...", nullptr, &MainWindow::MenuCreateClick);
    MenuInport = add(MenuDisp, "MenuInport", "並順結合(&C)...", nullptr, &MainWindow::MenuInportClick);
    MenuConvert = add(MenuDisp, "MenuConvert", "型式変更(&K)...", nullptr, &MainWindow::MenuConvertClick);
    MenuDispChg = add(MenuDisp, "MenuDispChg", "表示切替(&R)", "Ctrl+R", &MainWindow::BtnDispChgClick);
    MenuGridWidthChg = add(MenuDisp, "MenuGridWidthChg", "ｸﾞﾘｯﾄﾞ幅切替(&W)", "Ctrl+W",
                           &MainWindow::MenuGridWidthChgClick);
    MenuGridWodthMem = add(MenuDisp, "MenuGridWodthMem", "ｸﾞﾘｯﾄﾞ幅記憶(&M)", "Ctrl+M",
                           &MainWindow::MenuGridWodthMemClick);

    MenuSearch = menuBar()->addMenu(QString::fromUtf8("検索(&S)"));
    MenuFind = MenuSearch->addAction(QString::fromUtf8("検索(&F)..."));
    MenuFind->setObjectName(QStringLiteral("MenuFind"));
    MenuFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    MenuReFind = MenuSearch->addAction(QString::fromUtf8("再検索(&L)"));
    MenuReFind->setObjectName(QStringLiteral("MenuReFind"));
    MenuReFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    MenuJump = MenuSearch->addAction(QString::fromUtf8("ｼﾞｬﾝﾌﾟ(&J)..."));
    MenuJump->setObjectName(QStringLiteral("MenuJump"));
    MenuJump->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));

    MenuSetting = menuBar()->addMenu(QString::fromUtf8("環境設定(&K)"));
    MenuFormPos = MenuSetting->addAction(QString::fromUtf8("画面位置保存(&F)..."));
    MenuFormPos->setObjectName(QStringLiteral("MenuFormPos"));
    MenuFileOpenMem = MenuSetting->addAction(QString::fromUtf8("ﾌｧｲﾙ履歴設定(&H)..."));
    MenuFileOpenMem->setObjectName(QStringLiteral("MenuFileOpenMem"));
    MenuGridSet = MenuSetting->addAction(QString::fromUtf8("グリッド表示設定(&G)..."));
    MenuGridSet->setObjectName(QStringLiteral("MenuGridSet"));
    MenuOptionSet = MenuSetting->addAction(QString::fromUtf8("各種設定(&O)..."));
    MenuOptionSet->setObjectName(QStringLiteral("MenuOptionSet"));

    MenuHelp = menuBar()->addMenu(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
    MenuHelpDisp = add(MenuHelp, "MenuHelpDisp", "ﾍﾙﾌﾟ表示(&C)", nullptr, &MainWindow::MenuHelpDispClick);
}

void MainWindow::setDocumentCommands(bool loaded)
{
    for (QPushButton *b : {BtnView, BtnEdit, BtnItemSet, BtnExchange, BtnDispChg})
        b->setEnabled(loaded);
    for (QAction *a : {MenuOverWriteSave, MenuAnotherSave, MenuView, MenuEdit, MenuItemSet,
                       MenuExchange, MenuInport, MenuConvert, MenuDispChg, MenuGridWidthChg,
                       MenuFind, MenuJump})
        a->setEnabled(loaded);
    MenuSearch->menuAction()->setEnabled(loaded);
    BtnCreate->setEnabled(!loaded);
    MenuCreate->setEnabled(!loaded);
}

// ---- keys ------------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        KeySource src = KeySource::Buttons;
        if (watched == ListBox1)
            src = KeySource::List;
        else if (watched == StringGrid1)
            src = KeySource::Grid;
        else if (!qobject_cast<QPushButton *>(watched))
            return QMainWindow::eventFilter(watched, event);
        if (handleKey(src, static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick
               && (watched == ListBox1->viewport() || watched == StringGrid1->viewport())) {
        MenuViewClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::handleKey(KeySource src, QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = heldModifiers(e);
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_st.ConfirmDialogs
            && m_pf.messages.show(MsgKind::Information, kAskExit, MsgButtons::YesNo) != MsgAnswer::Yes)
            return true;
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (src == KeySource::Buttons)
            return false;
        MenuViewClick();
        return true;
    case Qt::Key_BracketLeft:
        if (!isMaximiseKey(e))
            return false;
        toggleMaximised(*this);
        return true;
    case Qt::Key_F4:
        if (mods != Qt::NoModifier)
            return false;
        FocusMoveToApli();
        return true;
    default:
        return false;
    }
}

void MainWindow::FocusMoveToApli()
{
    m_pf.switcher.activateFirst(switchTargetClasses());
}

void MainWindow::MenuHelpDispClick()
{
    m_pf.help.showIndex("CELDO.HLP");
}

void MainWindow::MenuExitClick()
{
    close();
}

// ---- opening ---------------------------------------------------------------------------

void MainWindow::showListInsteadOfGrid()
{
    if (gridVisible()) {
        ListBox1->show();
        StringGrid1->hide();
        ListBox1->setFocus();
    }
}

LoadOutcome MainWindow::loadDocument(ReadingMode mode)
{
    TextLines lines;
    LoadRecord record;
    const LoadOutcome r = readCheckedFile(m_pf, m_st.FileName, mode, lines, &record);
    // The old document stays as it was: nothing of a file we could not read replaces it.
    if (r == LoadOutcome::ReadError)
        return r;
    if (r == LoadOutcome::Success) {
        m_st.FileLines = std::move(lines);
        m_loaded = std::move(record);
    } else {
        m_st.FileLines.clear();
        m_loaded = LoadRecord{};
    }
    return r;
}

void MainWindow::successSteps()
{
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    StringGrid1->setCurrentGridRow(1);
    m_st.Changed = false;
    ListBoxDisp();
    setDocumentCommands(true);
    selectLine(0);
    // The list takes the keyboard focus after every load, so that Down walks the lines and
    // the commands act on the line walked to. In a window not yet shown (the start-up file)
    // or not active (a drop from the file manager) it takes the focus when the window does.
    QWidget::setTabOrder(ListBox1, BtnFileOpen);
    ListBox1->setFocus();
}

void MainWindow::failureSteps()
{
    setDocumentCommands(false);
    MenuReFind->setEnabled(false);
    m_st.FileLines.clear();
    ListBoxDisp();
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
        successSteps();
    else
        failureSteps();
    return r;
}

void MainWindow::historyAfterOpen(LoadOutcome r)
{
    if (r == LoadOutcome::ReadError)
        return;
    if (r == LoadOutcome::Success)
        addToHistory(m_st, m_st.FileName);
    trimHistory(m_st);
    HistoryMenuRefresh();
}

void MainWindow::MenuFileOpenClick()
{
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
    historyAfterOpen(openDocument(*chosen, ReadingMode::B));
}

void MainWindow::MenuFileOpenExecute()
{
    showListInsteadOfGrid();
    if (!m_pf.files.exists(m_st.OpenTarget)) {
        m_pf.messages.show(MsgKind::Warning, kFileMissingText, MsgButtons::Abort);
        m_st.OpenFailed = true;
        return;
    }
    m_pathOpenOutcome = openDocument(m_st.OpenTarget, ReadingMode::B);
    if (m_pathOpenOutcome == LoadOutcome::Success) {
        trimHistory(m_st);
        HistoryMenuRefresh();
    }
}

void MainWindow::MenuFileOpenHistoryClick(int k)
{
    showListInsteadOfGrid();
    m_st.OpenTarget = m_st.OpenFileNames[k];
    m_st.OpenFailed = false;
    MenuFileOpenExecute();
    if (m_st.OpenFailed || m_pathOpenOutcome == LoadOutcome::ReadError)
        return;
    promoteInHistory(m_st, k);
    trimHistory(m_st);
    HistoryMenuRefresh();
}

void MainWindow::openDroppedFile(const std::string &path)
{
    if (!acceptPath(path, m_pf.messages))
        return;
    showListInsteadOfGrid();
    historyAfterOpen(openDocument(path, ReadingMode::B));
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

void MainWindow::HistoryMenuRefresh()
{
    for (int k = 9; k >= 1; --k) {
        if (m_st.OpenFileNames[k] != "none") {
            MenuFileOpenN[k]->setText(menuText(m_st.OpenFileNames[k]));
            MenuFileOpenN[k]->setVisible(true);
        } else {
            MenuFileOpenN[k]->setVisible(false);
        }
    }
}

// ---- list ------------------------------------------------------------------------------

void MainWindow::setCaptionStatus(const char *status)
{
    setWindowTitle(QString::fromUtf8(m_st.MainCaption) + QStringLiteral("    ")
                   + displayPath(m_st.FileName) + QStringLiteral("    ") + QString::fromUtf8(status));
}

void MainWindow::setCaptionCount(int count)
{
    char num[16];
    std::snprintf(num, sizeof num, "%5d", count);
    setWindowTitle(QString::fromUtf8(m_st.MainCaption) + QStringLiteral("    ")
                   + displayPath(m_st.FileName) + QStringLiteral("    ")
                   + QString::fromUtf8("全行数 : ") + QString::fromLatin1(num));
}

void MainWindow::ListBoxDisp()
{
    setCaptionStatus("項目の読込開始");
    shortWait(m_pf.clock, 500);
    m_listModel->setLines(listSnapshot());
    setCaptionCount(m_listModel->rowCount());
}

std::shared_ptr<const TextLines> MainWindow::listSnapshot() const
{
    std::shared_ptr<const TextLines> loaded = m_loaded.scans.lines();
    if (loaded && loaded->holds(m_st.FileLines))
        return loaded;
    return std::make_shared<const TextLines>(m_st.FileLines);
}

int MainWindow::selectedLine() const
{
    const QModelIndexList sel = ListBox1->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void MainWindow::selectLine(int index)
{
    if (index < 0 || index >= m_listModel->rowCount()) {
        ListBox1->clearSelection();
        return;
    }
    const QModelIndex i = m_listModel->index(index);
    ListBox1->setCurrentIndex(i);
    ListBox1->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    ListBox1->scrollTo(i);
}

bool MainWindow::gridVisible() const
{
    return !StringGrid1->isHidden();
}

// ---- saving ----------------------------------------------------------------------------

bool MainWindow::writeDocument(const std::string &path)
{
    std::string error;
    if (m_pf.files.writeLines(path, m_st.FileLines, error))
        return true;
    m_pf.messages.show(MsgKind::Warning,
                       "   " + shown(path) + " に書き込めません。" + kLfCr + "   " + error
                           + "           ",
                       MsgButtons::Abort);
    return false;
}

void MainWindow::MenuOverWriteSaveClick()
{
    // The dialog only confirms the command: the document goes to its own file.
    if (!m_pf.dialogs.saveFile(this, "ﾌｧｲﾙの上書保存", m_st.FileName))
        return;
    if (!overwriteDroppingBytes())
        return;
    // Once written, the file holds nothing more than the document.
    if (writeDocument(m_st.FileName))
        m_loaded.bytesDropped = false;
}

bool MainWindow::overwriteDroppingBytes()
{
    // The file holds more than the document: writing the document over it cuts it.
    if (!m_loaded.bytesDropped)
        return true;
    return m_pf.messages.show(MsgKind::Information, kAskDropBytes, MsgButtons::YesNoDefaultNo)
           == MsgAnswer::Yes;
}

void MainWindow::MenuAnotherSaveClick()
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
    writeDocument(name);
}

// ---- grid ------------------------------------------------------------------------------

bool MainWindow::GridHoldsFile() const
{
    return m_gridModel->cell(0, 0) == m_st.FileName;
}

void MainWindow::readResumeSections()
{
    readResumeSlots(readSettingsFile(false).value_or(IniFile()), m_st);
}

void MainWindow::applyRememberedWidths(int slot)
{
    // A hand-edited list may hold more entries than the grid has columns, or entries that
    // are no numbers: what fits is applied, the rest skipped.
    const std::vector<std::optional<int>> widths = parseWidths(m_st.ResumeColumNum[slot]);
    for (std::size_t c = 0; c < widths.size() && static_cast<int>(c) < m_gridModel->gridColumnCount(); ++c)
        if (widths[c])
            StringGrid1->setGridColumnWidth(static_cast<int>(c), *widths[c]);
}

void MainWindow::StringGridDisp()
{
    if (!m_st.GridDisp)
        return;
    setCaptionStatus("項目の検査開始");
    shortWait(m_pf.clock, 500);
    GridTable table = fillGridTable(m_st.FileLines, m_st.FileName, m_pf.messages, &m_loaded.scans,
                                    m_listModel->lines());
    const bool failed = table.failed;
    const int columns = table.columns;
    const int rows = table.rowCount();
    m_st.GridLoaded = true;
    setCaptionStatus("項目の幅設定開始");
    shortWait(m_pf.clock, 500);
    m_gridModel->setTable(std::move(table), columns, rows);
    StringGrid1->setAllColumnWidths(m_st.GridColWidth);
    if (!failed && m_st.GridResum) {
        readResumeSections();
        if (const int slot = findResumeSlot(m_st, m_st.FileName))
            applyRememberedWidths(slot);
        m_st.GridWidthResumed = true;
    }
    setCaptionCount(m_listModel->rowCount());
}

void MainWindow::BtnDispChgClick()
{
    if (!m_st.GridLoaded)
        StringGridDisp();
    if (!ListBox1->isHidden()) {
        if (m_listModel->rowCount() == 0)
            return;
        StringGrid1->show();
        ListBox1->hide();
        StringGrid1->setCurrentGridRow(std::max(1, selectedLine() + 1));
        StringGrid1->setFocus();
    } else {
        ListBox1->show();
        StringGrid1->hide();
        selectLine(StringGrid1->currentGridRow() - 1);
        ListBox1->setFocus();
    }
}

void MainWindow::MenuGridWidthChgClick()
{
    if (!GridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    readResumeSections();
    const int slot = findResumeSlot(m_st, m_st.FileName);
    if (slot == 0) {
        m_pf.messages.show(MsgKind::Warning, kNoWidths, MsgButtons::Abort);
        return;
    }
    if (m_st.GridWidthResumed) {
        StringGrid1->setAllColumnWidths(m_st.GridColWidth);
        m_st.GridWidthResumed = false;
    } else {
        applyRememberedWidths(slot);
        m_st.GridWidthResumed = true;
    }
}

void MainWindow::MenuGridWodthMemClick()
{
    if (!GridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    if (m_pf.messages.show(MsgKind::Information, kAskRemember, MsgButtons::YesNo) != MsgAnswer::Yes
        || !m_st.GridDisp || m_st.FileName.empty())
        return;
    std::optional<IniFile> ini = readSettingsFile(true);
    if (!ini)
        return;
    storeWidths(*ini);
    writeSettingsFile(*ini);
}

void MainWindow::storeWidths(IniFile &ini)
{
    readResumeSlots(ini, m_st);
    storeResumeSlot(m_st, m_st.FileName, formatWidths(StringGrid1->columnWidths()));
    writeResumeSlots(ini, m_st);
}

void MainWindow::writeSettingsFile(const IniFile &ini)
{
    std::string error;
    if (!m_pf.settings.write(ini.serialize(), error))
        m_pf.messages.show(MsgKind::Warning,
                           shown(m_pf.settings.path()) + " に書き込めません" + kLfCr + error,
                           MsgButtons::Abort);
}

std::optional<IniFile> MainWindow::readSettingsFile(bool warn)
{
    const SettingsText text = m_pf.settings.read();
    if (text.state != SettingsText::State::Unreadable)
        return IniFile::parse(text.bytes);
    if (warn)
        m_pf.messages.show(MsgKind::Warning,
                           shown(m_pf.settings.path()) + " を読み込めません" + kLfCr + text.error,
                           MsgButtons::Abort);
    return std::nullopt;
}

// ---- launches --------------------------------------------------------------------------

void MainWindow::followUp()
{
    if (m_st.Changed)
        ListBoxDisp();
    selectLine(m_st.CurrentRow);
    if (m_st.Changed)
        StringGridDisp();
    if (m_gridModel->gridRowCount() == m_listModel->rowCount() + 1)
        StringGrid1->setCurrentGridRow(m_st.CurrentRow + 1);
}

void MainWindow::launchRecord(bool edit)
{
    if (!m_form2)
        return;
    RecordWindow &w = *m_form2;
    placeWindow(w, kWinRecord, m_st, m_pf.screen);
    const int row = gridVisible() ? StringGrid1->currentGridRow() - 1 : selectedLine();
    // A line is needed to show, and it must be one of the document's.
    if (selectedLine() < 0 || row < 0 || row >= static_cast<int>(m_st.FileLines.size())) {
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return;
    }
    if (edit) {
        w.Label90->setText(QString::fromUtf8("編集モード"));
        w.BtnEdit->setEnabled(false);
        w.BtnSave->setEnabled(true);
        w.EditBoxReadOnlyTrue();
    } else {
        w.Label90->setText(QString::fromUtf8("閲覧モード"));
        w.BtnEdit->setEnabled(true);
        w.BtnSave->setEnabled(false);
    }
    m_st.LoadError = false;
    w.TitleKoumokuSet();
    if (m_st.LoadError)
        return;
    m_st.CurrentRow = static_cast<std::int16_t>(row);
    w.EditKoumokuSet();
    if (m_st.LoadError)
        return;
    if (edit)
        w.EditBoxReadOnlyFalse();
    else
        w.EditBoxReadOnlyTrue();
    w.DispKoumokuSet();
    w.setPositionCaption();
    m_st.Changed = false;
    m_pf.modal.exec(w);
    followUp();
}

void MainWindow::MenuViewClick()
{
    launchRecord(false);
}

void MainWindow::MenuEditClick()
{
    launchRecord(true);
}

void MainWindow::launchWorking(int windowNumber)
{
    auto it = m_working.find(windowNumber);
    if (it == m_working.end())
        return;
    placeWindow(it->second->dialog(), windowNumber, m_st, m_pf.screen);
    m_st.CurrentRow = static_cast<std::int16_t>(selectedLine());
    m_st.Changed = false;
    it->second->FormDisp();
    followUp();
}

void MainWindow::MenuItemSetClick() { launchWorking(kWinLineOrder); }
void MainWindow::MenuExchangeClick() { launchWorking(kWinItemSet); }
void MainWindow::MenuInportClick() { launchWorking(kWinMerge); }
void MainWindow::MenuConvertClick() { launchWorking(kWinConvert); }

void MainWindow::MenuCreateClick()
{
    if (!m_create)
        return;
    QDialog &w = m_create->dialog();
    placeWindow(w, kWinCreate, m_st, m_pf.screen);
    m_st.CreateSaved = false;
    m_create->setModeLabel("新規作成モード");
    m_create->TitleKoumokuSet();
    m_create->EditKoumokuSet();
    m_st.GridLoaded = false;
    m_st.GridWidthResumed = false;
    StringGrid1->setCurrentGridRow(1);
    m_st.Changed = false;
    m_pf.modal.exec(w);
    // The new file is the document now: its commands are those of a loaded one.
    if (m_st.CreateSaved)
        setDocumentCommands(true);
    if (m_st.Changed)
        ListBoxDisp();
    if (m_st.CreateSaved) {
        selectLine(0);
        ListBox1->setFocus();
    }
}

// ---- closing ---------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    FormDestroy();
    event->accept();
}

void MainWindow::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Read anew so that every line the program does not own survives the write; the
    // remembered widths and the settings then reach the file in one write.
    // A settings file that could not be read at start is left as it is.
    std::optional<IniFile> ini = m_settingsUnreadable ? std::nullopt : readSettingsFile(true);
    if (ini && m_st.GridWidthSave && !m_st.FileName.empty() && GridHoldsFile())
        storeWidths(*ini);
    m_st.FileLines.clear();
    recordPlacement(m_st, kWinMain, *this);
    if (!ini)
        return;
    writeSettings(*ini, m_st);
    writeSettingsFile(*ini);
}
