// The main window's files: open, save and save as, drops, the file history, the load and
// its refusals, the offer of an interrupted save, and the checks for a file that another
// program changed on disk.
#include <utility>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "app/main_window.h"
#include "core/history.h"
#include "core/new_file.h"
#include "document/line_list_model.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "ui/file_reading.h"
#include "ui/path_check.h"
#include "ui/save_file.h"
#include "ui/texts.h"

namespace {

constexpr const char *kAskSaveChanges = "    変更を保存しますか。           ";
constexpr const char *kAskOverwriteChanged =
    "    ファイルが他のプログラムによって変更されています。上書きしますか。           ";
constexpr const char *kAskCreateDeleted =
    "    ファイルが他のプログラムによって削除されています。作成し直しますか。           ";
constexpr const char *kAskDropBytes =
    "    このファイルには読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
    "    上書保存するとそれらは失われます。上書保存しますか。           ";

// The same of lines merged from the file at path.
std::string askDropMergedBytes(const std::string &path)
{
    return "    結合したファイル " + displayPath(path).toStdString()
           + " には読み込まれなかったバイト（NUL から行末まで、Ctrl+Z の後）があります。\n\r"
             "    上書保存するとそれらは失われます。上書保存しますか。           ";
}

QString menuText(const std::string &path)
{
    // A path is shown as it is: an ampersand in it is no accelerator.
    return displayPath(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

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
    offerInterruptedSave(m_pf, m_st.documentPath);
    // Taken before the read: a write by another program while we read gives the file
    // another stamp than this, and the next save asks.
    std::optional<FileStamp> stamp = m_pf.files.stamp(m_st.documentPath);
    const LoadOutcome r = readCheckedFile(m_pf, m_st.documentPath, mode, lines, &record);
    // The old document stays as it was: nothing of a file we could not read replaces it.
    if (r == LoadOutcome::ReadError)
        return r;
    if (r == LoadOutcome::Success)
        m_doc.takeLoad(std::move(lines), std::move(record), stamp);
    else
        m_doc.takeLoad(TextLines{}, LoadRecord{}, stamp);
    m_st.lineEnds = m_doc.lineEnd();
    return r;
}

void MainWindow::showLoadedDocument()
{
    m_st.gridFilled = false;
    m_st.gridShowsRememberedWidths = false;
    m_grid->setCurrentGridRow(1);
    m_lastCommandChanged = false;
    startHistory();
    refillList();
    setDocumentCommands(true);
    selectLine(0);
    // The list takes the keyboard focus after every load, so that Down walks the lines and
    // the commands act on the line walked to. In a window not yet shown (the start-up file)
    // or not active (a drop from the file manager) it takes the focus when the window does.
    m_list->setFocus();
}

void MainWindow::showEmptyDocument()
{
    setDocumentCommands(false);
    m_findAgainAction->setEnabled(false);
    m_st.documentLines.clear();
    startHistory();
    refillList();
}

LoadOutcome MainWindow::openDocument(const std::string &path, ReadingMode mode)
{
    const std::string before = m_st.documentPath;
    m_st.documentPath = path;
    const LoadOutcome r = loadDocument(mode);
    if (r == LoadOutcome::ReadError) {
        // The document stays bound to its own file: a later save must not go to the one we
        // could not read.
        m_st.documentPath = before;
        return r;
    }
    // The old document is given up, and its journal with it.
    dropJournal();
    if (r == LoadOutcome::Success) {
        showLoadedDocument();
        bindJournal();
        offerJournal();
    } else {
        showEmptyDocument();
    }
    return r;
}

void MainWindow::historyAfterOpen(LoadOutcome r)
{
    if (r == LoadOutcome::ReadError)
        return;
    if (r == LoadOutcome::Success)
        addToHistory(m_st, m_st.documentPath);
    trimHistory(m_st);
    refreshHistoryMenu();
}

void MainWindow::openFileFromDialog()
{
    if (!maybeSave())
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
    if (!m_pf.files.exists(m_st.openTarget)) {
        m_pf.messages.show(MsgKind::Warning, kFileMissingText, MsgButtons::Abort);
        m_st.openFailed = true;
        return;
    }
    m_pathOpenOutcome = openDocument(m_st.openTarget, ReadingMode::ReadToEnd);
    if (m_pathOpenOutcome == LoadOutcome::Success) {
        trimHistory(m_st);
        refreshHistoryMenu();
    }
}

void MainWindow::openFromHistory(int k)
{
    if (!maybeSave())
        return;
    showListInsteadOfGrid();
    m_st.openTarget = m_st.recentFiles[k];
    m_st.openFailed = false;
    openTargetFile();
    if (m_st.openFailed || m_pathOpenOutcome == LoadOutcome::ReadError)
        return;
    promoteInHistory(m_st, k);
    trimHistory(m_st);
    refreshHistoryMenu();
}

void MainWindow::openDroppedFile(const std::string &path)
{
    if (!acceptPath(path, m_pf.messages) || !maybeSave())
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
    // The window system delivers a drop even while a wait holds the user's input: the file
    // is opened (and asked about) once the wait is over, as a click made then would be.
    m_pf.events.runWhenInputFree([window = QPointer<MainWindow>(this), path] {
        if (!window)
            return;
        if (window->isMinimized())
            window->showNormal();
        window->openDroppedFile(path);
    });
}

void MainWindow::refreshHistoryMenu()
{
    for (int k = DocumentState::kHistorySlots; k >= 1; --k) {
        if (m_st.recentFiles[k] != "none") {
            m_historyActions[k]->setText(menuText(m_st.recentFiles[k]));
            m_historyActions[k]->setVisible(true);
        } else {
            m_historyActions[k]->setVisible(false);
        }
    }
}

// ---- saving ----------------------------------------------------------------------------

bool MainWindow::writeDocument(const std::string &path)
{
    return writeFileOrWarn(m_pf, path, m_doc.lines(), m_doc.savedLineEnds());
}

void MainWindow::saveOverFile()
{
    // The dialog only confirms the command: the document goes to its own file.
    if (!m_pf.dialogs.saveFile(this, "ﾌｧｲﾙの上書保存", m_st.documentPath))
        return;
    saveToOwnFile();
}

bool MainWindow::saveToOwnFile()
{
    if (!overwriteChangedFile() || !overwriteDroppingBytes())
        return false;
    if (!writeDocument(m_st.documentPath))
        return false;
    markDocumentSaved();
    return true;
}

void MainWindow::markDocumentSaved()
{
    m_doc.markSaved(m_pf.files.stamp(m_st.documentPath));
    // The file holds every change: the journal starts again, for the file as written.
    bindJournal();
}

bool MainWindow::overwriteChangedFile()
{
    // Nothing known of the file as it was read: nothing to compare with.
    const std::optional<FileStamp> &stamp = m_doc.stamp();
    if (!stamp)
        return true;
    // Another mode or owner (chmod, chown) is no change of what the file holds.
    const std::optional<FileStamp> now = m_pf.files.stamp(m_st.documentPath);
    if (now && now->sameWrite(*stamp))
        return true;
    if (!now)
        return m_pf.messages.show(MsgKind::Information, kAskCreateDeleted, MsgButtons::YesNo)
               == MsgAnswer::Yes;
    // はい throws away what the other program wrote: Enter answers いいえ.
    return m_pf.messages.show(MsgKind::Information, kAskOverwriteChanged,
                              MsgButtons::YesNoDefaultNo)
           == MsgAnswer::Yes;
}

void MainWindow::modifiedChanged(bool on, bool flipped)
{
    // Whatever was said about earlier changes does not cover these.
    if (on)
        m_closeSettled = false;
    if (!flipped)
        return;
    // The caption at rest names the file and its line count; a refill that follows
    // writes its own steps with the mark.
    if (!m_st.documentPath.empty())
        setCaptionCount(m_listModel->rowCount());
}

bool MainWindow::maybeSave()
{
    // What is typed in a cell's field belongs to the document the question is about.
    if (!finishCellEdit())
        return false;
    if (!m_doc.isModified())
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

bool MainWindow::overwriteDroppingBytes()
{
    // The file holds more than the document: writing the document over it cuts it. Lines
    // merged from a file that held more than they do are asked about by that file's name
    // while the merge is in effect.
    std::string text;
    if (m_doc.bytesDropped())
        text = kAskDropBytes;
    else if (const std::string &merged = m_doc.lossNote(); !merged.empty())
        text = askDropMergedBytes(merged);
    else
        return true;
    return m_pf.messages.show(MsgKind::Information, text, MsgButtons::YesNoDefaultNo)
           == MsgAnswer::Yes;
}

void MainWindow::saveUnderOtherName()
{
    const std::optional<std::string> accepted = chooseSaveName(m_pf, this, "ﾌｧｲﾙの別名保存");
    if (!accepted)
        return;
    const std::string &name = *accepted;
    // The name chosen may be the document's own file under another spelling (a second link,
    // another way through the folders): that is an overwrite, with its question, and then
    // the file holds the document, written by us.
    const std::optional<FileStamp> target = m_pf.files.stamp(name);
    const std::optional<FileStamp> own = m_pf.files.stamp(m_st.documentPath);
    const bool ownFile = target && own && target->sameFile(*own);
    // Over the document's own file the questions of the overwrite come, the one about bytes
    // the document does not hold included; over another file that exists, whether to replace
    // it.
    if (ownFile && (!overwriteChangedFile() || !overwriteDroppingBytes()))
        return;
    if (!ownFile && !mayReplaceExisting(m_pf, name))
        return;
    if (writeDocument(name) && ownFile)
        markDocumentSaved();
}
