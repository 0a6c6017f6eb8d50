#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include <QMainWindow>

#include "core/document_state.h"
#include "core/load_check.h"
#include "platform/services.h"

class QAction;
class QFrame;
class QListView;
class QMenu;
class QPushButton;
class GridModel;
class IniFile;
class GridView;
class LineListModel;
class RecordWindow;
class WorkingWindow;
class CreateWindow;
class MenuDialog;

// The main window: the document's owner, its list and grid views, the command table and the
// launch of every working window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // startupFile: the command-line file (already known to exist), or empty.
    MainWindow(Platform &pf, const std::string &startupFile, QWidget *parent = nullptr);
    ~MainWindow() override;

    DocumentState &state() { return m_st; }

    // The working windows, created after this one; a launch whose window is not attached
    // does nothing beyond its placement.
    void attachRecordWindow(RecordWindow &w) { m_form2 = &w; }
    void attachWorkingWindow(int windowNumber, WorkingWindow &w) { m_working[windowNumber] = &w; }
    void attachCreateWindow(CreateWindow &w) { m_create = &w; }
    // The dialogs of the search and settings menus, by their form number (4, 5, 11 to 14).
    void attachDialog(int formNumber, MenuDialog &d) { m_dialogs[formNumber] = &d; }

    // Controls, named as the program knows them.
    QFrame *Panel1 = nullptr;
    QPushButton *BtnFileOpen = nullptr, *BtnView = nullptr, *BtnEdit = nullptr,
                *BtnItemSet = nullptr, *BtnExchange = nullptr, *BtnCreate = nullptr,
                *BtnDispChg = nullptr;
    QListView *ListBox1 = nullptr;
    GridView *StringGrid1 = nullptr;
    QMenu *MenuFile = nullptr, *MenuDisp = nullptr, *MenuSearch = nullptr,
          *MenuSetting = nullptr, *MenuHelp = nullptr;
    QAction *MenuFileOpen = nullptr, *MenuOverWriteSave = nullptr, *MenuAnotherSave = nullptr,
            *MenuExit = nullptr;
    std::array<QAction *, 10> MenuFileOpenN{}; // [1..9] history items
    QAction *MenuView = nullptr, *MenuEdit = nullptr, *MenuItemSet = nullptr,
            *MenuExchange = nullptr, *MenuCreate = nullptr, *MenuInport = nullptr,
            *MenuConvert = nullptr, *MenuDispChg = nullptr, *MenuGridWidthChg = nullptr,
            *MenuGridWodthMem = nullptr;
    QAction *MenuFind = nullptr, *MenuReFind = nullptr, *MenuJump = nullptr;
    QAction *MenuFormPos = nullptr, *MenuFileOpenMem = nullptr, *MenuGridSet = nullptr,
            *MenuOptionSet = nullptr;
    QAction *MenuHelpDisp = nullptr;

    // Refills of the two views from the document.
    void ListBoxDisp();
    void StringGridDisp();

    // Commands.
    void MenuFileOpenClick();
    void MenuFileOpenExecute();
    void MenuFileOpenHistoryClick(int k);
    void MenuOverWriteSaveClick();
    void MenuAnotherSaveClick();
    void MenuExitClick();
    void MenuViewClick();
    void MenuEditClick();
    void MenuItemSetClick();
    void MenuExchangeClick();
    void MenuCreateClick();
    void MenuInportClick();
    void MenuConvertClick();
    void BtnDispChgClick();
    void MenuGridWidthChgClick();
    void MenuGridWodthMemClick();
    void MenuHelpDispClick();
    void FocusMoveToApli();
    void HistoryMenuRefresh();
    void MenuFindClick();
    void MenuReFindClick();
    void MenuJumpClick();
    void MenuFormPosClick();
    void MenuFileOpenMemClick();
    void MenuGridSetClick();
    void MenuOptionSetClick();

    // Opens a dropped file as the drop handler does.
    void openDroppedFile(const std::string &path);

    // The grid holds the open file: its top-left cell equals FileName.
    bool GridHoldsFile() const;
    // The selected line of the list, -1 when none.
    int selectedLine() const;
    void selectLine(int index);
    bool gridVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class KeySource { Buttons, List, Grid };
    bool handleKey(KeySource src, QKeyEvent *e);
    void buildLayout();
    void buildMenus();
    void setDocumentCommands(bool loaded);
    void showListInsteadOfGrid();
    // Reads FileName with the load check; the document changes only when the file could be
    // read to its end.
    LoadOutcome loadDocument(ReadingMode mode);
    // Opens path as the document: success or failure steps, or on a read error the old
    // document as it was.
    LoadOutcome openDocument(const std::string &path, ReadingMode mode);
    // The history after an open through the dialog, a drop or the command line.
    void historyAfterOpen(LoadOutcome r);
    void successSteps();
    void failureSteps();
    void setCaptionStatus(const char *status);
    void setCaptionCount(int count);
    bool writeDocument(const std::string &path);
    void applyRememberedWidths(int slot);
    void readResumeSections();
    // The grid's widths for the open file into slot 1 of the remembered-width sections.
    void storeWidths(IniFile &ini);
    // The whole settings file at once; a failed write names the file and the reason.
    void writeSettingsFile(const IniFile &ini);
    // The settings file as it stands; nothing when it is there but cannot be read (warned
    // with its path and reason when warn is set), so that it is never replaced by the
    // program's own keys.
    std::optional<IniFile> readSettingsFile(bool warn);
    void FormDestroy();
    void followUp();
    void launchWorking(int windowNumber);
    void launchRecord(bool edit);
    // The snapshot of FileLines for the list: the load's own when the lines are still those.
    std::shared_ptr<const TextLines> listSnapshot() const;
    // An overwrite would lose bytes the load dropped: true when the user lets it.
    bool overwriteDroppingBytes();
    // The search and settings menus (main_window_dialogs.cpp).
    void connectDialogCommands();
    // The attached dialog, centred on the screen, or nothing.
    MenuDialog *centredDialog(int formNumber);
    // Searches FindText from line `from`, selects the hit or says there is none, and keeps
    // the text in the find history.
    void searchFrom(int from);
    // The grid shows the line selected in the list when it holds the open file.
    void gridFollows();
    // What a saved grid display dialog changes in the grid at once.
    void applyGridSettings();

    Platform &m_pf;
    DocumentState m_st;
    LineListModel *m_listModel = nullptr;
    GridModel *m_gridModel = nullptr;
    RecordWindow *m_form2 = nullptr;
    CreateWindow *m_create = nullptr;
    std::map<int, WorkingWindow *> m_working;
    std::map<int, MenuDialog *> m_dialogs;
    // How the last opening by path ended: a file that could not be read stops a history
    // command before it touches the history.
    LoadOutcome m_pathOpenOutcome = LoadOutcome::Success;
    bool m_destroyed = false;
    // What the load of the document kept beside its lines: the scans for the first grid fill
    // and whether bytes of the file were dropped.
    LoadRecord m_loaded;
    bool m_settingsUnreadable = false; // at start: run on the defaults, never write it
};
