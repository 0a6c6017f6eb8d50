// The main window's crash journal: every change of the document handed to the journal as
// the history makes it, the journal bound to the document's file and dropped with the
// document, and the offer of a journal that an ended process left.
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/journal.h"
#include "platform/codec.h"
#include "platform/journal_store.h"
#include "platform/system_reason.h"

#include <QMetaObject>
#include <QPointer>

namespace {

constexpr const char *kAskRestore =
    "    前回保存されなかった変更があります。復元しますか。           ";
constexpr const char *kFileChangedSince =
    "    前回保存されなかった変更がありますが、ファイルはその後に変更されています。";
constexpr const char *kAskRestoreRecorded = "    記録された時点の内容で復元しますか。           ";
constexpr const char *kCannotRestore =
    "    "
    "前回保存されなかった変更がありますが、ファイルはその後に変更されているため復元できません。";
// Around the journal's path.
constexpr const char *kJournalKeptAt = "    変更の記録は ";
constexpr const char *kJournalKeptAtEnd = " に残してあります。           ";
// Around the number of changes restored.
constexpr const char *kRestoredPart =
    "    変更の記録が途中で切れているか壊れていたため、読めた所までの ";
constexpr const char *kRestoredPartEnd = " 件の変更を復元しました。           ";
constexpr const char *kOrphansHead =
    "    次のファイルが見つからないため、前回保存されなかった変更を復元できません。";
constexpr const char *kOrphansMore = " ほか ";
constexpr const char *kOrphansMoreEnd = " 件";
// Around the journals' folder.
constexpr const char *kOrphansAsk = "    変更の記録は ";
constexpr const char *kOrphansAskEnd = " にあります。記録を削除しますか。           ";
// Around the journal's path, then the system's reason on a line of its own.
constexpr const char *kCannotJournal = "   復元用の記録 ";
constexpr const char *kCannotJournalEnd = " に書き込めません。";
constexpr const char *kNotJournaled =
    "   このまま編集を続けると、異常終了したときに変更は復元されません。           ";
// Paths listed in the box at most; the rest are counted.
constexpr std::size_t kOrphansListed = 10;

journal::Header headerOf(const std::string &path, const std::optional<FileStamp> &stamp,
                         LineEnd ends)
{
    journal::Header h;
    h.path = path;
    h.lineEnd = ends;
    if (stamp)
        static_cast<FileStamp &>(h) = *stamp;
    return h;
}

std::string shownPath(const std::string &path)
{
    return displayPath(path).toStdString();
}

} // namespace

void MainWindow::connectJournal()
{
    if (!m_journal)
        return;
    m_history.setListener(
        [this](const EditHistory::Change &c) { m_journal->append(c, m_st.FileLines, c.then); });
    // Called on the journal's thread: the warning is shown on this one.
    m_journal->setFailureListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { warnJournalFailure(); }, Qt::QueuedConnection);
    });
}

void MainWindow::disconnectJournal()
{
    if (m_journal)
        m_journal->setFailureListener(nullptr);
}

void MainWindow::warnJournalFailure()
{
    if (!m_journal)
        return;
    // The failure comes whenever the journal's thread meets it, often during the short wait
    // of the refill that follows a change, which holds the user's input: the box is shown
    // once the wait is over, where it can be answered.
    if (m_pf.events.inputHeld()) {
        m_pf.events.runWhenInputFree([window = QPointer<MainWindow>(this)] {
            if (window)
                window->warnJournalFailure();
        });
        return;
    }
    const std::optional<JournalFailure> f = m_journal->takeFailure();
    if (!f)
        return;
    m_pf.messages.show(MsgKind::Warning,
                       kCannotJournal + shownPath(f->path) + kCannotJournalEnd + kLfCr + "   "
                           + systemReason(f->error) + kLfCr + kNotJournaled,
                       MsgButtons::Abort);
}

void MainWindow::bindJournal()
{
    if (m_journal)
        m_journal->bind(headerOf(m_st.FileName, m_fileStamp, m_loaded.lineEnd));
}

void MainWindow::dropJournal()
{
    if (m_journal)
        m_journal->unbind();
}

void MainWindow::offerJournal()
{
    if (!m_journal)
        return;
    const std::vector<LeftJournal> left = m_journal->leftFor(m_st.FileName);
    if (left.empty())
        return;
    // The newest first; an older one is offered at the next open.
    const LeftJournal &j = left.front();
    const std::string file = shownPath(m_st.FileName);
    const bool sameFile = m_fileStamp && j.parsed.header.sameStamp(*m_fileStamp);
    if (!sameFile && !j.parsed.startsWithSnapshot()) {
        // Its changes were made on other lines than the file holds now: replayed, they would
        // give a document no one made. It stays for the user to look at.
        m_pf.messages.show(MsgKind::Warning,
                           "    " + file + kLfCr + kCannotRestore + kLfCr + kJournalKeptAt
                               + shownPath(j.file) + kJournalKeptAtEnd,
                           MsgButtons::Abort);
        return;
    }
    const std::string question = sameFile ? std::string("    ") + file + kLfCr + kAskRestore
                                          : std::string("    ") + file + kLfCr + kFileChangedSince
                                                + kLfCr + kAskRestoreRecorded;
    if (m_pf.messages.show(MsgKind::Information, question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        m_journal->removeLeft(j.file);
        return;
    }
    // The replay rebuilds the history step by step; those steps are the left journal's,
    // taken over whole below, not new ones.
    m_history.setListener(nullptr);
    TextLines doc;
    const journal::Replay r = journal::replay(j.parsed, &m_st.FileLines, doc, m_history);
    connectJournal();
    m_st.FileLines = std::move(doc);
    const std::size_t end = r.applied > 0 ? j.parsed.records[r.applied - 1].end
                                          : j.parsed.recordsStart;
    m_journal->adopt(j, j.parsed.recordsStart, end);
    showRestored(r.place);
    // Whatever the replay gave, it is not what the file holds.
    setModified(true);
    if (j.parsed.cut || !r.fitted)
        m_pf.messages.show(MsgKind::Information,
                           kRestoredPart + std::to_string(r.applied) + kRestoredPartEnd,
                           MsgButtons::Ok);
}

void MainWindow::offerOrphanJournals()
{
    if (!m_journal)
        return;
    const std::vector<LeftJournal> orphans = m_journal->orphans();
    if (orphans.empty())
        return;
    std::string text = kOrphansHead;
    for (std::size_t k = 0; k < orphans.size() && k < kOrphansListed; ++k)
        text += kLfCr + std::string("      ") + shownPath(orphans[k].parsed.header.path);
    if (orphans.size() > kOrphansListed)
        text += kLfCr + std::string("     ") + kOrphansMore
                + std::to_string(orphans.size() - kOrphansListed) + kOrphansMoreEnd;
    text += kLfCr + std::string(kOrphansAsk) + shownPath(m_journal->folder()) + kOrphansAskEnd;
    if (m_pf.messages.show(MsgKind::Information, text, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    for (const LeftJournal &j : orphans)
        m_journal->removeLeft(j.file);
}
