// The main window's commands: the table the menus are built from, the panel's buttons that
// follow their commands, and the keys no menu shows.
#include <initializer_list>
#include <span>
#include <utility>

#include <QAction>
#include <QKeySequence>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/main_window.h"
#include "grid/grid_view.h"

namespace {

// What a command needs to be offered: a loaded document, or none (the new file). A command
// that needs nothing is offered always, or as what it acts on allows (undo, find again …).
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

void MainWindow::buildMenus()
{
    for (const Menu &entry : kMenus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(entry.title));
        menu->setObjectName(QString::fromLatin1(entry.name));
        if (entry.needs == Needs::Document)
            m_documentCommands.push_back(menu->menuAction());
        for (const Command &c : entry.commands) {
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
        // The file menu ends with the history entries, after its separator.
        if (entry.commands.data() == kFileCommands) {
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
