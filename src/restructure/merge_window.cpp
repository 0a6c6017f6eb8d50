#include "restructure/merge_window.h"

#include <utility>

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRect>

#include "core/load_check.h"
#include "core/merge_lines.h"
#include "platform/codec.h"
#include "restructure/work_list_model.h"
#include "ui/file_reading.h"
#include "ui/line_list_view.h"
#include "ui/path_check.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (並順結合)";

} // namespace

MergeWindow::MergeWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinMerge, "Form9", kCaption, 380, parent)
{
    // What the list holds, for a screen reader.
    m_list->setAccessibleName(QString::fromUtf8("結合するファイルの行"));
    m_chooseFile = windowButton(m_panel, "BtnFileOpen", QString::fromUtf8("開く(&O)..."),
                                QRect(0, 0, 100, 25));
    m_cancel = windowButton(m_panel, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                            QRect(0, 24, 100, 25));
    m_mergeBefore = windowButton(m_panel, "BtnPrevSave",
                                 QString::fromUtf8("ｶｰｿﾙの前に追加保存(&S)"),
                                 QRect(100, 0, 200, 25));
    m_mergeAfter = windowButton(m_panel, "BtnNextSave", QString::fromUtf8("ｶｰｿﾙの後に追加保存(&D)"),
                                QRect(100, 24, 200, 25));

    // Beside the buttons: which file is listed, with its line count.
    m_chosenFile = new QLabel(m_panel);
    m_chosenFile->setObjectName(QStringLiteral("LabelFile"));
    m_chosenFile->setGeometry(308, 0, 290, 49);
    m_chosenFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_chosenFile->setTextFormat(Qt::PlainText);

    wire(m_chooseFile, &MergeWindow::chooseFile);
    wire(m_cancel, &MergeWindow::cancel);
    wire(m_mergeBefore, &MergeWindow::mergeBeforeCurrentLine);
    wire(m_mergeAfter, &MergeWindow::mergeAfterCurrentLine);
    // The buttons in their two rows, then the list.
    setTabOrder(m_chooseFile, m_cancel);
    setTabOrder(m_cancel, m_mergeBefore);
    setTabOrder(m_mergeBefore, m_mergeAfter);
    setTabOrder(m_mergeAfter, m_list);
}

void MergeWindow::refillList()
{
    // The list is a view over the chosen file's lines, sharing their bytes; a refill shows
    // them again, selecting nothing.
    m_model->showLines(m_otherLines);
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
}

DocumentEdit MergeWindow::run(const TextLines &document, int row)
{
    setDocumentLines(document);
    m_result = DocumentEdit{};
    m_result.row = row;
    // A file loaded in an earlier opening is never merged.
    m_otherLines.clear();
    m_entriesDropBytes = false;
    m_entriesPath.clear();
    showChosenFile();
    refillList();
    m_chooseFile->setFocus(Qt::OtherFocusReason);
    showModal();
    // Nothing of the other file is kept once the window is closed.
    m_otherLines.clear();
    refillList();
    return std::exchange(m_result, DocumentEdit{});
}

void MergeWindow::chooseFile()
{
    std::optional<std::string> chosen = m_pf.dialogs.openFile(this);
    if (!chosen || chosen->empty())
        return;
    const std::string &path = *chosen;
    if (!acceptPath(path, m_pf.messages))
        return;
    if (!m_pf.files.exists(path)) {
        m_pf.messages.show(MsgKind::Warning, kFileMissingText, MsgButtons::Abort);
        return;
    }

    m_otherLines.clear();
    m_entriesDropBytes = false;
    m_entriesPath.clear();
    showChosenFile();
    refillList();
    TextLines lines;
    // The other file's last items may be of any length; everything else is checked as the
    // main window's open checks it.
    LoadOptions merge;
    merge.testLastItemLength = false;
    LoadRecord record;
    offerInterruptedSave(m_pf, path);
    const LoadOutcome r = readCheckedFile(m_pf, path, ReadingMode::ReadToEnd, lines, &record,
                                          merge);
    if (r != LoadOutcome::Success)
        return;
    m_otherLines = std::move(lines);
    m_entriesDropBytes = record.bytesDropped;
    m_entriesPath = path;
    showChosenFile();
    refillList();
    // The first line selected; the list is not scrolled for it.
    if (m_model->rowCount() > 0)
        selectRow(*m_list, 0, RowSight::Keep);
    m_list->setFocus(Qt::OtherFocusReason);
}

void MergeWindow::insertLines(bool before)
{
    // いいえ inserts nothing and leaves the window open, for another file or ｷｬﾝｾﾙ.
    const TextLines &listed = m_otherLines;
    // A line the next load would refuse (a last item over 128 bytes, which this window's read
    // lets through, or a line end of the other file's kind) goes in nowhere: the window stays
    // open with that line selected. A first line that may be left out is the document's own
    // header, which passes.
    const long refused = refusedMergeLine(listed, m_st.lineEnds, m_pf.messages);
    if (refused >= 0) {
        selectRow(*m_list, static_cast<int>(refused), RowSight::Scroll);
        m_list->setFocus(Qt::OtherFocusReason);
        return;
    }
    const TextLines other = linesToMerge(documentLines(), listed, m_pf.messages);
    if (!confirmItemCounts(documentLines(), other, m_pf.messages))
        return;
    std::int16_t current = static_cast<std::int16_t>(m_result.row);
    TextLines merged = documentLines();
    if (!mergeLines(merged, other, current,
                    before ? MergeSide::BeforeCurrent : MergeSide::AfterCurrent, m_pf.messages)) {
        reject();
        return;
    }
    m_result.lines = std::move(merged);
    m_result.row = current;
    // The merged lines lack bytes of their file, as an opened file's lines would.
    if (m_entriesDropBytes)
        m_result.lossNote = m_entriesPath;
    accept();
}

void MergeWindow::showChosenFile()
{
    if (m_entriesPath.empty()) {
        m_chosenFile->clear();
        m_chosenFile->setToolTip(QString());
        return;
    }
    const QString path = displayPath(m_entriesPath);
    m_chosenFile->setText(
        QString::fromUtf8("%1 : %2 行").arg(QFileInfo(path).fileName()).arg(m_otherLines.size()));
    m_chosenFile->setToolTip(path);
}

void MergeWindow::mergeBeforeCurrentLine()
{
    insertLines(true);
}

void MergeWindow::mergeAfterCurrentLine()
{
    insertLines(false);
}

void MergeWindow::cancel()
{
    reject();
}
