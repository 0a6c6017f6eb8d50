#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "app/window_set.h"
#include "core/document.h"
#include "core/document_state.h"
#include "core/edit_history.h"
#include "core/journal.h"
#include "core/load_check.h"
#include "platform/services.h"
#include "records/record_window.h"
#include "ui/settings_file.h"

class QAction;
class QFrame;
class QListView;
class QMenu;
class QPushButton;
class GridModel;
class GridView;
class JournalStore;
struct CrashJournal;
class LineListModel;
class ModalWindow;
class WorkListWindow;

// The main window: the document's owner, its list and grid views, the command table and the
// opening of every other window. Its code is split by concern, as this class is:
// main_window.cpp (construction, keys, closing), main_window_commands.cpp (the command table
// the menus are built from, the panel's buttons, the keys no menu shows),
// main_window_files.cpp (open, save, drop, history), main_window_views.cpp (the list and grid
// refills, the view switch, column widths), main_window_changes.cpp (the windows that change
// the document, undo), main_window_cells.cpp (the cell edit, the fitted widths),
// main_window_copy.cpp (the copies to the clipboard), main_window_journal.cpp (the crash
// journal and the offer of the journals ended processes left) and main_window_dialogs.cpp
// (search and settings).
//
// It owns the DocumentState that every other window is handed. Of its fields, the main window
// itself
// - reads documentLines, documentPath, confirmClosing, mainCaption, recentFiles, openTarget,
//   openFailed, recentFilesShown, findText, findHistory, jumpText, jumpHistory, gridFillsWhenShown,
//   gridResumesWidths, gridColumnWidth, gridFilled, gridShowsRememberedWidths,
//   rememberedWidthFiles, rememberedWidths and its own placement record (placementKept,
//   placementLeft, placementTop, placementWidth, placementHeight);
// - writes documentLines, documentPath, newFileWritten, lineEnds, mainCaption,
//   recentMenuBase, recentFiles, openTarget, openFailed, findText, findHistory,
//   jumpText, jumpHistory, gridFilled, gridShowsRememberedWidths and its own placement record
//   (placementLeft, placementTop, placementWidth, placementHeight).
// The document (Document: the lines, their file, the history, the modified mark) is bound to
// documentLines and documentPath; the main window changes them through it and hands each window the
// lines it shows at its opening. A window that changes the document returns what it did (a
// DocumentEdit, the sort window its SortRequest, the record window each edited line, the
// new-file window the file it wrote), which the main window applies to the document.
// Its SettingsFile reads the settings and the remembered widths into the state at start and
// writes them back at exit.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // ---- construction, the other windows, closing (main_window.cpp)
    // startupFile: the command-line file (already known to exist), or empty. journal: where
    // the document's changes are journaled for recovery after a crash, and where the
    // journals of ended processes are looked for; without one nothing is journaled.
    MainWindow(Platform &pf, const std::string &startupFile, QWidget *parent = nullptr,
               JournalStore *journal = nullptr);
    ~MainWindow() override;

    DocumentState &state() { return m_st; }
    // The document: its lines, their file, the undo history and the modified mark.
    const Document &document() const { return m_doc; }
    // The undo history, for the benchmarks to see what it holds.
    const EditHistory &history() const { return m_doc.history(); }

    // The windows the commands open, built after this one (they share its state). A command
    // whose window is not in the set does nothing beyond that window's placement.
    void setWindows(const WindowSet &windows) { m_windows = windows; }

    // The document holds changes its file does not; the caption shows a mark after the file
    // name while it does.
    bool isModified() const { return m_doc.isModified(); }
    // The last window that may change the document (record, line order, item settings, new
    // file, merge, quote, sort) changed it when it closed.
    bool lastCommandChanged() const { return m_lastCommandChanged; }
    // The line the commands act on as the last window, undo, redo or cell edit left it (-1:
    // none).
    int lastCommandRow() const { return m_lastCommandRow; }
    // The desktop session is ending. With unsaved changes and leave to ask, asks whether to
    // save them; false when the user keeps the program running (ｷｬﾝｾﾙ, or a save that failed).
    bool allowSessionEnd(bool mayAsk);

    // ---- program commands (main_window.cpp)
    void exitProgram();
    void showHelp();
    void switchToOtherProgram();

    // ---- files (main_window_files.cpp)
    void openFileFromDialog();
    void openFromHistory(int k);
    // Opens a dropped file as the drop handler does.
    void openDroppedFile(const std::string &path);
    void saveOverFile();
    void saveUnderOtherName();
    void refreshHistoryMenu();

    // ---- views (main_window_views.cpp)
    // Refills of the two views from the document.
    void refillList();
    void refillGrid();
    void switchView();
    void switchGridWidths();
    void rememberGridWidths();
    // The grid holds the open file: its top-left cell equals documentPath.
    bool gridHoldsFile() const;
    // The selected line of the list, -1 when none.
    int selectedLine() const;
    void selectLine(int index);
    // The line selected as a find shows it: scrolled to the middle of the list when it was
    // out of sight, the found text marked, the grid following to its cell likewise.
    void showFoundLine(int index);
    bool gridVisible() const;

    // ---- copies for other programs (main_window_copy.cpp)
    // The grid's selected cells (or its current cell) as tab-separated text.
    void copyGridCells();
    // The lines of the grid's selected rows, as the file holds them.
    void copyGridLines();
    // The list's selected lines, as the file holds them, in their order.
    void copyListLines();

    // ---- one cell edited in place, the columns fitted (main_window_cells.cpp)
    // F2 and 項目を編集: the grid's current cell opens its byte field.
    void editCell();
    // ｸﾞﾘｯﾄﾞ幅を合わせる: every column as wide as its widest text in view.
    void fitGridColumns();
    // ｸﾞﾘｯﾄﾞ幅を戻す: the columns as wide as they were before the fit, while it holds.
    void restoreWidthsBeforeFit();

    // ---- changes to the document (main_window_changes.cpp)
    void viewRecord();
    void editRecord();
    void editLineOrder();
    void editItemSettings();
    void createNewFile();
    void mergeFile();
    void convertQuotes();
    // The lines sorted by up to three items, in the sort window.
    void sortDocument();
    // A text replaced by another in every line, or from the current line down.
    void replaceText();
    // The last change to the document taken back, and taken again.
    void undo();
    void redo();

    // ---- search and settings (main_window_dialogs.cpp)
    void find();
    void findAgain();
    // The last find's text from the line above the selected one up to line 0.
    void findPrevious();
    // Every line holding a text asked for, in the find list window.
    void findList();
    void jump();
    void editWindowPositions();
    void editHistorySettings();
    void editGridSettings();
    void editOptions();

protected:
    // Keys and closing (main_window.cpp), drops (main_window_files.cpp).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // ---- construction, keys, closing (main_window.cpp)
    // The keys of the panel's buttons and of the views (the list, the grid) that no action
    // takes: Esc, Enter, Ctrl+[.
    enum class KeySource { Buttons, View };
    bool handleKey(KeySource src, QKeyEvent *e);
    void buildLayout();
    void buildButtonPanel(QWidget *parent);
    void buildList(QWidget *parent);
    void buildGrid(QWidget *parent);
    // The settings and the remembered widths into the settings file, once, however the
    // window ends.
    void writeSettingsAtExit();

    // ---- the commands (main_window_commands.cpp)
    // The menus from the command table (kMenus), each command connected to its handler.
    void buildMenus();
    // The entries of the file history at the end of the file menu, hidden until filled.
    void buildHistoryEntries();
    // Each panel button runs its command and is enabled while the command is.
    void connectButtons();
    // The keys no menu shows (F4, the copies), as actions of the widgets they work on.
    void buildKeyCommands();
    // The command of that objectName; null when there is none.
    QAction *command(const char *name) const;
    // The commands that need a document are offered while one is loaded, the new file while
    // none is.
    void setDocumentCommands(bool loaded);

    // ---- files (main_window_files.cpp)
    void showListInsteadOfGrid();
    // Reads documentPath with the load check; the document changes only when the file could be
    // read to its end.
    LoadOutcome loadDocument(ReadingMode mode);
    // Opens path as the document: success or failure steps, or on a read error the old
    // document as it was.
    LoadOutcome openDocument(const std::string &path, ReadingMode mode);
    // Opens openTarget, the history entry chosen; openFailed tells when it is gone.
    void openTargetFile();
    // The history after an open through the dialog, a drop or the command line.
    void historyAfterOpen(LoadOutcome r);
    void showLoadedDocument();
    void showEmptyDocument();
    bool writeDocument(const std::string &path);
    // The document's modified mark was set (on) or cleared: the caption's mark follows it.
    void modifiedChanged(bool on, bool flipped);
    // Before the document is given up (closing, another file, a new one): with unsaved
    // changes asks whether to save them. True when the document may go.
    bool maybeSave();
    // The overwrite save without its dialog: the document over its own file, after the
    // questions that may stop it. True when the document was written over its file.
    bool saveToOwnFile();
    // The document was just written over its own file, by whichever save: nothing is
    // unsaved, and undo leads away from what the file holds.
    void markDocumentSaved();
    // Another program changed, replaced or deleted the document's file since it was loaded
    // or saved: true when the user lets the save go on.
    bool overwriteChangedFile();
    // An overwrite would lose bytes the load dropped: true when the user lets it.
    bool overwriteDroppingBytes();

    // ---- views (main_window_views.cpp)
    void setCaptionStatus(const char *status);
    void setCaptionCount(int count);
    // The file name as the caption shows it, with the mark of unsaved changes.
    QString captionFileName() const;
    // The snapshot of documentLines for the list: the load's own while documentLines holds the same
    // lines.
    std::shared_ptr<const TextLines> listSnapshot() const;
    void applyRememberedWidths(int slot);

    // ---- changes to the document (main_window_changes.cpp)
    // Where the user stands: the line the commands act on and whether the grid is shown.
    EditHistory::Place currentPlace() const;
    // What a window that may change the document did.
    using WindowResult = DocumentEdit;
    // After a window on the document closed: the change it made becomes a step of the
    // history (at: the place when it opened), the views are refilled when it changed the
    // document, and its current line selected.
    void applyWindowResult(WindowResult result, EditHistory::Place at);
    // The document becomes after, one step of the history; without the memory for it the
    // document stays as it was, and the user is told.
    bool applyToDocument(TextLines after, EditHistory::Place at, EditHistory::Place then,
                         const std::string &lossNote = {}, bool mark = true);
    // After an undo or a redo: the views refilled as after a change, the line and the view
    // of that moment shown again.
    void showRestored(EditHistory::Place place);
    // A load or a new file: the history starts again from the document as it stands.
    void startHistory();
    void refreshUndoCommands();
    void openRecord(RecordWindow::Mode mode);
    // A window that may change the document, opened on the selected line: place() where it
    // belongs, then run on that line (-1: none); whatever it returns becomes one step of the
    // history.
    void openChangingWindow(ModalWindow &window, const std::function<WindowResult(int row)> &run);
    // A restructuring window, opened on the selected line.
    void openWorkList(WorkListWindow *window);

    // ---- the cell edit (main_window_cells.cpp)
    void connectCellEdit();
    // The item and line byte counts of the field, in the caption and its tooltip.
    void showCellBytes();
    // Enter in the field, or the cell left: the item written into its line after the rules
    // of a typed item, or the field kept open.
    void commitCellEdit();
    void endCellEdit();
    // The open field written as Enter writes it, before what the user turned to from it (the
    // close, another document, the other view). True when no field is left open; false when
    // its line was refused and the field stays, the user told why.
    bool finishCellEdit();
    // Line row becomes line, one step of the history; the views take the one new row.
    void writeCellLine(int row, const std::string &line);
    // The widths the fit gave, put back after a refill of the grid.
    void keepFittedWidths();
    // The fit holds no longer: neither its widths nor the ones before it are put back.
    void dropFittedWidths();
    void refreshWidthBackCommand();
    // ---- the crash journal (main_window_journal.cpp)
    // Every change the history makes goes to the journal.
    void connectJournal();
    // The journal's failures are no longer told to this window (it is going).
    void disconnectJournal();
    // The first failure to write the document's journal, told once: its changes are no longer
    // kept for recovery.
    void warnJournalFailure();
    // The document is bound to documentPath as it was just read or written: a journal made from
    // here names that file, its stamp and its content.
    void bindJournal();
    // The document was given up (closed, replaced by another): its journal goes.
    void dropJournal();
    // After a load: the journals ended processes left for the file are offered back, oldest
    // first, each on what the one before gave.
    void offerJournal();
    // One left journal replayed on the document, its records taken over by this process's
    // journal; start says whether the history starts at the file or goes on from the
    // journal replayed before.
    void restoreCrashJournal(const CrashJournal &left, journal::HistoryStart start);
    // A left journal that cannot be replayed on the document: text says why, and the user
    // saves what it recorded under another name (offered when rebuildable: from base, the
    // lines it started from, or from its snapshot when base is nullptr), deletes it, or keeps
    // it for the next opening.
    void putAwayCrashJournal(const CrashJournal &left, const std::string &text, bool rebuildable,
                             const TextLines *base);
    // The left journal's document rebuilt from base (nullptr: its snapshot) and written under
    // a name the user chooses (proposed first), asking before it replaces a file; true when
    // written.
    bool saveCrashJournalAs(const CrashJournal &left, const TextLines *base,
                            const std::string &proposed);
    // At start-up: journals of ended processes for files that are gone, listed once.
    void offerOrphanJournals();
    // The name proposed for the document of a journal whose file (at gone) is gone.
    std::string proposedName(const std::string &gone);

    // ---- search and settings (main_window_dialogs.cpp)
    // The list's selected line follows the grid's current row, and the found text's mark
    // holds only while its line is current.
    void connectCurrentRows();
    // Searches findText from line `from` (down, or up to line 0), selects the hit or says
    // there is none, and keeps the text in the find history.
    enum class Direction { Down, Up };
    void searchFrom(int from, Direction direction = Direction::Down);
    // The find dialog, opened with the most recent text; true when it left a text to search
    // for in findText. Closed by its close box it leaves that most recent text.
    // The find dialog captioned for the find list when forList is set.
    bool askFindText(bool forList = false);
    // The selected line's row on the screen, in the view shown (the grid's current row
    // while the grid is shown); empty when that row is not in sight.
    QRect selectedRowOnScreen() const;
    // The grid shows the line selected in the list when it holds the open file; with a
    // column, that cell. Centred shows it as a find does.
    void gridFollows(int column = 0, bool centred = false);
    // The found text (findText by findFoldsWidth) drawn highlighted in the line's row and in
    // the grid's cell that holds its start; a line of -1 shows none. The grid column of
    // that cell, 0 when none.
    int markFound(int line);
    // The grid's column whose item holds the byte of the line; 0 when none.
    int gridColumnOf(int line, std::size_t byte) const;
    // What a saved grid display dialog changes in the grid at once.
    void applyGridSettings();

    Platform &m_pf;
    DocumentState m_st;
    SettingsFile m_settingsFile{m_pf, m_st};
    WindowSet m_windows;
    LineListModel *m_listModel = nullptr;
    GridModel *m_gridModel = nullptr;
    // How the last opening by path ended: a file that could not be read stops a history
    // command before it touches the history.
    LoadOutcome m_pathOpenOutcome = LoadOutcome::Success;
    bool m_settingsWritten = false;
    // The user has already said what becomes of the unsaved changes of a closing program
    // (at the end of the desktop session): its close does not ask again.
    bool m_closeSettled = false;
    bool m_lastCommandChanged = false;
    int m_lastCommandRow = 0;
    // The document, over the lines and the file name of m_st.
    Document m_doc{m_st.documentLines, m_st.documentPath};
    // The cell whose byte field is open: its line (from 0) and item (from 1), and the bytes
    // of both when the edit began.
    struct CellEdit {
        int row = -1;
        int itemNo = 0;
        std::string line;
        std::string item;
    };
    std::optional<CellEdit> m_cellEdit;
    // The widths the last fit gave, while they hold (until the width switch, remembering the
    // widths, another document or other grid settings), and the widths the grid had before it.
    std::optional<std::vector<int>> m_fittedWidths;
    std::optional<std::vector<int>> m_widthsBeforeFit;
    JournalStore *m_journal = nullptr;
    // What the journal of the document is bound to: its file as last read or written.
    journal::Header m_journalHeader;

    // Controls; their objectNames are the names the program knows them by.
    QFrame *m_panel = nullptr;
    QPushButton *m_openButton = nullptr, *m_viewButton = nullptr, *m_editButton = nullptr,
                *m_lineOrderButton = nullptr, *m_itemSettingsButton = nullptr,
                *m_createButton = nullptr, *m_switchViewButton = nullptr;
    QListView *m_list = nullptr;
    GridView *m_grid = nullptr;
    QMenu *m_fileMenu = nullptr;
    // Every command of the menus, in menu order; of them (and of the menus) the ones offered
    // only with a document, and the one offered only without.
    std::vector<QAction *> m_commands, m_documentCommands, m_noDocumentCommands;
    // [1..9] the history entries at the end of the file menu; [0] unused.
    std::array<QAction *, DocumentState::kHistorySlots + 1> m_historyActions{};
    // The commands enabled by what they act on: the history's steps, a find's text, the
    // widths before a fit.
    QAction *m_undoAction = nullptr, *m_redoAction = nullptr, *m_findAgainAction = nullptr,
            *m_widthBackAction = nullptr;
};
