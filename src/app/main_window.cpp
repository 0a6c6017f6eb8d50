// The main window's construction: its buttons, list, grid and menus, the state at start and
// the start-up file; its keys, and its closing however it comes.
#include "app/main_window.h"

#include <initializer_list>
#include <iterator>
#include <span>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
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

// What a command needs to be offered: the new file is offered only while no document is
// loaded.
enum class Needs { Nothing, Document, NoDocument };

// One command of the menus: its objectName, its text, its shortcut (null: none), the handler
// it runs and what it needs. A command without a name is a separator.
struct Command {
    const char *name;
    const char *text;
    const char *shortcut;
    void (MainWindow::*handler)();
    Needs needs;
};

constexpr Command kSeparator{nullptr, nullptr, nullptr, nullptr, Needs::Nothing};

// The file menu: its commands, then a separator and the history entries after it
// (buildHistoryEntries).
constexpr Command kFileCommands[] = {
    {"MenuFileOpen", "開く(&O)...", "Ctrl+O", &MainWindow::openFileFromDialog, Needs::Nothing},
    {"MenuOverWriteSave", "上書保存(&S)...", "Ctrl+S", &MainWindow::saveOverFile, Needs::Document},
    {"MenuAnotherSave", "別名保存(&A)...", nullptr, &MainWindow::saveUnderOtherName,
     Needs::Document},
    {"MenuExit", "終了(&X)", nullptr, &MainWindow::exitProgram, Needs::Nothing},
    kSeparator,
};

constexpr Command kViewCommands[] = {
    // Ctrl+Z and Ctrl+Y, as in every editor; the menu's other letters are taken. Enabled
    // while the history holds a step (refreshUndoCommands).
    {"MenuUndo", "元に戻す(&U)", "Ctrl+Z", &MainWindow::undo, Needs::Nothing},
    {"MenuRedo", "やり直し(&Y)", "Ctrl+Y", &MainWindow::redo, Needs::Nothing},
    kSeparator,
    {"MenuView", "閲覧(&V)...", "Ctrl+V", &MainWindow::viewRecord, Needs::Document},
    {"MenuEdit", "編集(&E)...", "Ctrl+E", &MainWindow::editRecord, Needs::Document},
    {"MenuItemSet", "並順設定(&T)...", nullptr, &MainWindow::editLineOrder, Needs::Document},
    {"MenuExchange", "項目設定(&G)...", nullptr, &MainWindow::editItemSettings, Needs::Document},
    {"MenuCreate", "新規作成(&N)...", nullptr, &MainWindow::createNewFile, Needs::NoDocument},
    {"MenuInport", "並順結合(&C)...", nullptr, &MainWindow::mergeFile, Needs::Document},
    {"MenuConvert", "型式変更(&K)...", nullptr, &MainWindow::convertQuotes, Needs::Document},
    {"MenuSort", "並替(&S)...", "Ctrl+B", &MainWindow::sortDocument, Needs::Document},
    {"MenuDispChg", "表示切替(&R)", "Ctrl+R", &MainWindow::switchView, Needs::Document},
    {"MenuGridWidthChg", "ｸﾞﾘｯﾄﾞ幅切替(&W)", "Ctrl+W", &MainWindow::switchGridWidths,
     Needs::Document},
    {"MenuGridWodthMem", "ｸﾞﾘｯﾄﾞ幅記憶(&M)", "Ctrl+M", &MainWindow::rememberGridWidths,
     Needs::Nothing},
    {"MenuGridFit", "ｸﾞﾘｯﾄﾞ幅を合わせる(&F)", nullptr, &MainWindow::fitGridColumns,
     Needs::Document},
    // Enabled while the widths before a fit can be given back (refreshWidthBackCommand).
    {"MenuGridWidthBack", "ｸﾞﾘｯﾄﾞ幅を戻す(&B)", nullptr, &MainWindow::restoreWidthsBeforeFit,
     Needs::Nothing},
    // F2, the key that edits a cell in place in the spreadsheets users know.
    {"MenuEditCell", "項目を編集(&I)", "F2", &MainWindow::editCell, Needs::Document},
};

constexpr Command kSearchCommands[] = {
    {"MenuFind", "検索(&F)...", "Ctrl+F", &MainWindow::find, Needs::Document},
    // Enabled once a find has a text (and find previous with it), until another document.
    {"MenuReFind", "再検索(&L)", "Ctrl+L", &MainWindow::findAgain, Needs::Nothing},
    {"MenuFindPrev", "前検索(&P)", "Ctrl+Shift+L", &MainWindow::findPrevious, Needs::Nothing},
    {"MenuFindList", "検索一覧(&A)...", "Ctrl+Shift+F", &MainWindow::findList, Needs::Document},
    {"MenuJump", "ｼﾞｬﾝﾌﾟ(&J)...", "Ctrl+J", &MainWindow::jump, Needs::Document},
    {"MenuReplace", "置換(&H)...", "Ctrl+H", &MainWindow::replaceText, Needs::Document},
};

constexpr Command kSettingsCommands[] = {
    {"MenuFormPos", "画面位置保存(&F)...", nullptr, &MainWindow::editWindowPositions,
     Needs::Nothing},
    {"MenuFileOpenMem", "ﾌｧｲﾙ履歴設定(&H)...", nullptr, &MainWindow::editHistorySettings,
     Needs::Nothing},
    {"MenuGridSet", "グリッド表示設定(&G)...", nullptr, &MainWindow::editGridSettings,
     Needs::Nothing},
    {"MenuOptionSet", "各種設定(&O)...", nullptr, &MainWindow::editOptions, Needs::Nothing},
};

constexpr Command kHelpCommands[] = {
    {"MenuHelpDisp", "ﾍﾙﾌﾟ表示(&C)", nullptr, &MainWindow::showHelp, Needs::Nothing},
};

// The menus of the menu bar in their order: the objectName the tests find each by, its title,
// what it needs (the search menu is offered with a document only) and its commands.
struct Menu {
    const char *name;
    const char *title;
    Needs needs;
    std::span<const Command> commands;
};

constexpr Menu kMenus[] = {
    {"MenuFile", "ﾌｧｲﾙ(&F)", Needs::Nothing, kFileCommands},
    {"MenuDisp", "表示(&D)", Needs::Nothing, kViewCommands},
    {"MenuSearch", "検索(&S)", Needs::Document, kSearchCommands},
    {"MenuSetting", "環境設定(&K)", Needs::Nothing, kSettingsCommands},
    {"MenuHelp", "ﾍﾙﾌﾟ(&H)", Needs::Nothing, kHelpCommands},
};

// A key no menu shows, as an action of the widgets it works on: it fires while the focus
// stands where its context says (on one of the widgets, or also inside one).
void addKeyCommand(MainWindow &window, const char *shortcut, Qt::ShortcutContext context,
                   void (MainWindow::*handler)(), std::initializer_list<QWidget *> widgets)
{
    auto *a = new QAction(&window);
    a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    a->setShortcutContext(context);
    QObject::connect(a, &QAction::triggered, &window, handler);
    for (QWidget *w : widgets)
        w->addAction(a);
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
    // Each button of the panel is its command's other face: a click runs the command, and the
    // button is enabled while the command is.
    const std::pair<QPushButton *, const char *> buttons[] = {
        {m_openButton, "MenuFileOpen"},
        {m_viewButton, "MenuView"},
        {m_editButton, "MenuEdit"},
        {m_lineOrderButton, "MenuItemSet"},
        {m_itemSettingsButton, "MenuExchange"},
        {m_createButton, "MenuCreate"},
        {m_switchViewButton, "MenuDispChg"}};
    for (const auto &[button, name] : buttons) {
        QAction *a = command(name);
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, button, &QPushButton::setEnabled);
        connect(button, &QPushButton::clicked, a, &QAction::trigger);
    }
}

void MainWindow::buildMenus()
{
    for (const Menu &spec : kMenus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(spec.title));
        menu->setObjectName(QString::fromLatin1(spec.name));
        if (spec.needs == Needs::Document)
            m_documentCommands.push_back(menu->menuAction());
        for (const Command &c : spec.commands) {
            if (!c.name) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(QString::fromUtf8(c.text));
            a->setObjectName(QString::fromLatin1(c.name));
            if (c.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
            connect(a, &QAction::triggered, this, c.handler);
            m_commands.push_back(a);
            if (c.needs == Needs::Document)
                m_documentCommands.push_back(a);
            else if (c.needs == Needs::NoDocument)
                m_noDocumentCommands.push_back(a);
        }
        if (!m_fileMenu) {
            m_fileMenu = menu;
            buildHistoryEntries();
        }
    }
    m_undoAction = command("MenuUndo");
    m_redoAction = command("MenuRedo");
    m_widthBackAction = command("MenuGridWidthBack");
    m_findAgainAction = command("MenuReFind");
    // Find previous searches the text find again would: it is there whenever find again is.
    QAction *findPrevious = command("MenuFindPrev");
    findPrevious->setEnabled(m_findAgainAction->isEnabled());
    connect(m_findAgainAction, &QAction::enabledChanged, findPrevious, &QAction::setEnabled);
}

void MainWindow::buildHistoryEntries()
{
    for (int k = 1; k <= DocumentState::kHistorySlots; ++k) {
        QAction *a = m_fileMenu->addAction(QString());
        a->setObjectName(QStringLiteral("MenuFileOpen%1").arg(k));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, k] { openFromHistory(k); });
        m_historyActions[k] = a;
    }
}

void MainWindow::buildKeyCommands()
{
    // F4 from the panel's buttons and from the views themselves, not from the cell's field.
    addKeyCommand(*this, "F4", Qt::WidgetShortcut, &MainWindow::switchToOtherProgram,
                  {m_openButton, m_viewButton, m_editButton, m_lineOrderButton,
                   m_itemSettingsButton, m_createButton, m_switchViewButton, m_list, m_grid});
    // Ctrl+C: the selected lines (list) or cells (grid); Ctrl+Shift+C: the grid's selected
    // rows as whole lines. The cell's field takes every Ctrl key for itself.
    addKeyCommand(*this, "Ctrl+C", Qt::WidgetWithChildrenShortcut, &MainWindow::copyListLines,
                  {m_list});
    addKeyCommand(*this, "Ctrl+C", Qt::WidgetWithChildrenShortcut, &MainWindow::copyGridCells,
                  {m_grid});
    addKeyCommand(*this, "Ctrl+Shift+C", Qt::WidgetWithChildrenShortcut, &MainWindow::copyGridLines,
                  {m_grid});
}

QAction *MainWindow::command(const char *name) const
{
    const QString wanted = QString::fromLatin1(name);
    for (QAction *a : m_commands) {
        if (a->objectName() == wanted)
            return a;
    }
    return nullptr;
}

void MainWindow::setDocumentCommands(bool loaded)
{
    // The panel's buttons follow their commands (connectButtons).
    for (QAction *a : m_documentCommands)
        a->setEnabled(loaded);
    for (QAction *a : m_noDocumentCommands)
        a->setEnabled(!loaded);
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
        if (m_st.ConfirmDialogs && !m_st.Modified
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
