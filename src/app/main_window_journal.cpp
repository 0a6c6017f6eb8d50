// The main window's crash journal: every change of the document handed to the journal as
// the history makes it, the journal bound to the document's file and dropped with the
// document, and the offer of the journals that ended processes left: replayed, saved under
// another name, deleted or kept.
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "core/journal.h"
#include "platform/codec.h"
#include "platform/journal_store.h"
#include "platform/system_reason.h"
#include "ui/path_check.h"
#include "ui/save_file.h"
#include "ui/texts.h"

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
constexpr const char *kOrphansAskEnd = " にあります。           ";
// Two lines.
constexpr const char *kOrphansRenamed = "    ファイルの名前を変えたり移動したりしただけなら、\n\r"
                                        "    新しい名前で開くと復元できます。";
// A second journal of the file, made beside the one restored (two programs on one file); two
// lines.
constexpr const char *kOtherChanges =
    "    このファイルには、前回保存されなかった別の変更もあります。\n\r"
    "    復元した変更とは別に行われたため、続けて復元できません。";
// A journal holding a line the load would refuse; around the number of that line.
constexpr const char *kRefusedJournal = "    この変更の記録は復元できません。";
constexpr const char *kRefusedLine = "    復元すると ";
constexpr const char *kRefusedLineEnd = " 行目がファイルの規則に合わなくなります。";
constexpr const char *kRowZero = "    （ただし先頭行は 0 行です。）";
// What becomes of a journal that cannot be restored.
constexpr const char *kSaveRecorded = "記録された内容を別名で保存(&S)...";
constexpr const char *kDeleteRecord = "記録を削除(&D)";
constexpr const char *kKeepRecord = "そのまま(&K)";
constexpr const char *kAskDeleteRecord =
    "    記録を削除すると、記録された変更は元に戻せなくなります。\n\r"
    "    削除しますか。           ";
constexpr const char *kSaveTitle = "ﾌｧｲﾙの別名保存";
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

// What is wrong with a refused line, in the words of the replace's refusal.
std::string refusalReason(const LineVerdict &v)
{
    switch (v.refusal) {
    case LineRefusal::TooLong:
        return "１行の文字数が２５５文字を超えます。";
    case LineRefusal::LineEndInside:
        return "改行または制御文字が入ります。";
    case LineRefusal::ScanFault:
        if (v.bounds.commaLimit)
            return "カンマの数が５１２以上になります。";
        if (v.bounds.quoteLimit)
            return "二重引用符の数が２５６以上になります。";
        return "項目の数が３３以上になります。";
    case LineRefusal::ItemTooLong:
        return std::to_string(v.item) + " 項目の文字数が１２８文字を超えます。";
    case LineRefusal::None:
        break;
    }
    return std::string();
}

enum class JournalChoice { Save, Delete, Keep };

// The box of a journal that cannot be restored: 記録された内容を別名で保存 (when canSave),
// 記録を削除 (asked once more, Enter keeping) and そのまま, which Enter, Esc and the close
// button press.
JournalChoice askWhatBecomes(Messages &msgs, MsgKind kind, const std::string &text, bool canSave)
{
    std::vector<std::string> labels;
    if (canSave)
        labels.emplace_back(kSaveRecorded);
    const int remove = static_cast<int>(labels.size());
    labels.emplace_back(kDeleteRecord);
    const int keep = static_cast<int>(labels.size());
    labels.emplace_back(kKeepRecord);
    for (;;) {
        const int chosen = msgs.choose(kind, text, labels, keep, keep);
        if (canSave && chosen == 0)
            return JournalChoice::Save;
        if (chosen != remove)
            return JournalChoice::Keep;
        if (msgs.show(MsgKind::Information, kAskDeleteRecord, MsgButtons::YesNoDefaultNo)
            == MsgAnswer::Yes)
            return JournalChoice::Delete;
    }
}

// The journal's document can be rebuilt without the file it started from.
bool rebuildsAlone(const journal::Parsed &p)
{
    return p.startsWithSnapshot() && !journal::refusedLine(p);
}

} // namespace

void MainWindow::connectJournal()
{
    if (!m_journal)
        return;
    // The journal listens to the document.
    m_doc.addChangeListener(
        [this](const EditHistory::Change &c) { m_journal->append(c, m_doc.lines(), c.then); });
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
                           + f->reason + kLfCr + kNotJournaled,
                       MsgButtons::Abort);
}

void MainWindow::bindJournal()
{
    if (!m_journal)
        return;
    m_journalHeader = headerOf(m_st.documentPath, m_doc.stamp(), m_doc.lineEnd());
    // The document holds what the file does: what its journal's changes start from.
    m_journalHeader.content = journal::contentOf(m_doc.lines(), m_doc.savedLineEnds());
    m_journal->bind(m_journalHeader);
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
    const std::vector<CrashJournal> left = m_journal->crashJournalsFor(m_journalHeader);
    if (left.empty())
        return;
    const std::string file = shownPath(m_st.documentPath);
    // The file's lines as loaded: what a journal that started from them is rebuilt on when
    // it cannot follow the one restored before it.
    const TextLines fileLines = m_st.documentLines;
    bool restored = false;
    for (const CrashJournal &j : left) {
        const journal::Header &h = j.parsed.header;
        // A journal of an earlier version knows only the file's stamp.
        const bool fromFile = h.content.known() ? h.content == m_journalHeader.content
                                                : m_doc.stamp() && h.sameStamp(*m_doc.stamp());
        const bool fromDocument =
            !restored
                ? fromFile
                : h.content.known()
                      && h.content == journal::contentOf(m_doc.lines(), m_doc.savedLineEnds());
        const std::string kept = kLfCr + std::string(kJournalKeptAt) + shownPath(j.file)
                                 + kJournalKeptAtEnd;
        if (const std::optional<journal::RefusedLine> bad = journal::refusedLine(j.parsed)) {
            // Replayed, it would leave a line the next load refuses.
            putAwayCrashJournal(j,
                                "    " + file + kLfCr + kRefusedJournal + kLfCr + kRefusedLine
                                    + std::to_string(bad->line) + kRefusedLineEnd + kLfCr + kRowZero
                                    + kLfCr + "    " + refusalReason(bad->verdict) + kept,
                                false, nullptr);
            continue;
        }
        if (!fromDocument && (restored || !j.parsed.startsWithSnapshot())) {
            // Its changes were made on other lines than the document holds now: replayed,
            // they would give a document no one made.
            const bool rebuildable = fromFile || j.parsed.startsWithSnapshot();
            putAwayCrashJournal(
                j, "    " + file + kLfCr + (restored ? kOtherChanges : kCannotRestore) + kept,
                rebuildable, fromFile ? &fileLines : nullptr);
            continue;
        }
        const std::string question = fromDocument
                                         ? std::string("    ") + file + kLfCr + kAskRestore
                                         : std::string("    ") + file + kLfCr + kFileChangedSince
                                               + kLfCr + kAskRestoreRecorded;
        if (m_pf.messages.show(MsgKind::Information, question, MsgButtons::YesNo)
            != MsgAnswer::Yes) {
            m_journal->removeCrashJournal(j.file);
            continue;
        }
        restoreCrashJournal(j, restored ? journal::HistoryStart::Continued
                                        : journal::HistoryStart::Fresh);
        restored = true;
    }
}

void MainWindow::restoreCrashJournal(const CrashJournal &j, journal::HistoryStart start)
{
    // The replay rebuilds the history step by step; those steps are the left journal's,
    // taken over whole below, not new ones: the journal does not hear of them.
    journal::Replay r;
    m_doc.rebuild([&](const TextLines &lines, EditHistory &history) {
        TextLines doc;
        r = journal::replay(j.parsed, &lines, doc, history, start);
        return doc;
    });
    const std::size_t end = r.applied > 0 ? j.parsed.records[r.applied - 1].end
                                          : j.parsed.recordsStart;
    m_journal->takeOver(j, j.parsed.recordsStart, end);
    showRestored(r.place);
    // Whatever the replay gave, it is not what the file holds.
    m_doc.setModified(true);
    if (j.parsed.cut || !r.fitted)
        m_pf.messages.show(MsgKind::Information,
                           kRestoredPart + std::to_string(r.applied) + kRestoredPartEnd,
                           MsgButtons::Ok);
}

void MainWindow::putAwayCrashJournal(const CrashJournal &j, const std::string &text,
                                     bool rebuildable, const TextLines *base)
{
    for (;;) {
        switch (askWhatBecomes(m_pf.messages, MsgKind::Warning, text, rebuildable)) {
        case JournalChoice::Save:
            // Saved, the journal has nothing more to give; not saved, the question stands.
            if (!saveCrashJournalAs(j, base, std::string()))
                continue;
            m_journal->removeCrashJournal(j.file);
            return;
        case JournalChoice::Delete:
            m_journal->removeCrashJournal(j.file);
            return;
        case JournalChoice::Keep:
            return;
        }
    }
}

bool MainWindow::saveCrashJournalAs(const CrashJournal &j, const TextLines *base,
                                    const std::string &proposed)
{
    TextLines doc;
    EditHistory history;
    const journal::Replay r = journal::replay(j.parsed, base, doc, history);
    if (r.refused)
        return false;
    const std::optional<std::string> chosen = m_pf.dialogs.saveFile(this, kSaveTitle, proposed);
    const std::optional<std::string> name = chosen ? acceptSaveName(*chosen, m_pf.messages)
                                                   : std::nullopt;
    if (!name)
        return false;
    if (m_pf.files.exists(*name)
        && m_pf.messages.show(MsgKind::Information,
                              askReplaceExisting(displayPath(*name).toStdString()),
                              MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return false;
    if (!writeFileOrWarn(m_pf, *name, doc, LineEnds(j.parsed.header.lineEnd)))
        return false;
    if (j.parsed.cut || !r.fitted)
        m_pf.messages.show(MsgKind::Information,
                           kRestoredPart + std::to_string(r.applied) + kRestoredPartEnd,
                           MsgButtons::Ok);
    return true;
}

std::string MainWindow::proposedName(const std::string &gone)
{
    // Where its folder is gone too, the name alone, in the folder the dialog opens in.
    const std::size_t slash = gone.rfind('/');
    if (slash == std::string::npos || slash == 0 || m_pf.files.exists(gone.substr(0, slash)))
        return gone;
    return gone.substr(slash + 1);
}

void MainWindow::offerOrphanJournals()
{
    if (!m_journal)
        return;
    std::vector<CrashJournal> orphans = m_journal->orphans();
    while (!orphans.empty()) {
        std::string text = kOrphansHead;
        bool rebuildable = false;
        bool findable = false;
        for (std::size_t k = 0; k < orphans.size(); ++k) {
            if (k < kOrphansListed)
                text += kLfCr + std::string("      ") + shownPath(orphans[k].parsed.header.path);
            rebuildable = rebuildable || rebuildsAlone(orphans[k].parsed);
            findable = findable || orphans[k].parsed.header.content.known();
        }
        if (orphans.size() > kOrphansListed)
            text += kLfCr + std::string("     ") + kOrphansMore
                    + std::to_string(orphans.size() - kOrphansListed) + kOrphansMoreEnd;
        // A journal that knows its content is found again when its file is opened under the
        // name it was given.
        if (findable)
            text += kLfCr + std::string(kOrphansRenamed);
        text += kLfCr + std::string(kOrphansAsk) + shownPath(m_journal->folder()) + kOrphansAskEnd;
        switch (askWhatBecomes(m_pf.messages, MsgKind::Information, text, rebuildable)) {
        case JournalChoice::Keep:
            return;
        case JournalChoice::Delete:
            for (const CrashJournal &j : orphans)
                m_journal->removeCrashJournal(j.file);
            return;
        case JournalChoice::Save:
            // Each that can be rebuilt, in turn, its old name proposed; a dialog cancelled
            // stops the round, and what is left is listed again.
            for (auto it = orphans.begin(); it != orphans.end();) {
                if (!rebuildsAlone(it->parsed)) {
                    ++it;
                    continue;
                }
                if (!saveCrashJournalAs(*it, nullptr, proposedName(it->parsed.header.path)))
                    break;
                m_journal->removeCrashJournal(it->file);
                it = orphans.erase(it);
            }
            break;
        }
    }
}
