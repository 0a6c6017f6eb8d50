#include "restructure/merge_window.h"

#include <QListView>
#include <QPushButton>

#include "core/load_check.h"
#include "core/merge_lines.h"
#include "platform/codec.h"
#include "restructure/work_list_model.h"
#include "ui/file_reading.h"
#include "ui/path_check.h"

namespace {

const char *const kCaption = "Celdo (並順結合)";

} // namespace

MergeWindow::MergeWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinMerge, "Form9", kCaption, 380, parent)
{
    BtnFileOpen = panelButton(Panel1, "BtnFileOpen", "開く(&O)...", 0, 0);
    BtnCancel = panelButton(Panel1, "BtnCancel", "ｷｬﾝｾﾙ", 0, 24);
    BtnPrevSave = panelButton(Panel1, "BtnPrevSave", "ｶｰｿﾙの前に追加保存(&S)", 100, 0, 200);
    BtnNextSave = panelButton(Panel1, "BtnNextSave", "ｶｰｿﾙの後に追加保存(&D)", 100, 24, 200);

    wire(BtnFileOpen, &MergeWindow::BtnFileOpenClick);
    wire(BtnCancel, &MergeWindow::BtnCancelClick);
    wire(BtnPrevSave, &MergeWindow::BtnPrevSaveClick);
    wire(BtnNextSave, &MergeWindow::BtnNextSaveClick);
    // The buttons in their two rows, then the list.
    setTabOrder(BtnFileOpen, BtnCancel);
    setTabOrder(BtnCancel, BtnPrevSave);
    setTabOrder(BtnPrevSave, BtnNextSave);
    setTabOrder(BtnNextSave, ListBox1);
}

void MergeWindow::ListBoxDisp()
{
    // WorkList is the list's only copy of the lines; a refill shows them again, selecting
    // nothing.
    m_model->reload();
    ListBox1->clearSelection();
    ListBox1->setCurrentIndex(QModelIndex());
}

void MergeWindow::FormDisp()
{
    m_openedRow = m_st.CurrentRow;
    // A file loaded in an earlier opening is never merged.
    WorkList.clear();
    ListBoxDisp();
    BtnFileOpen->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
    // Nothing of the other file is kept once the window is closed.
    WorkList.clear();
    m_model->reload();
}

void MergeWindow::BtnFileOpenClick()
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

    WorkList.clear();
    ListBoxDisp();
    std::vector<std::string> lines;
    // The other file's last items may be of any length; everything else is checked as the
    // main window's open checks it.
    LoadOptions merge;
    merge.testLastItemLength = false;
    const LoadOutcome r = readCheckedFile(m_pf, path, ReadingMode::B, lines, nullptr, merge);
    if (r != LoadOutcome::Success)
        return;
    WorkList = std::move(lines);
    ListBoxDisp();
    if (m_model->rowCount() > 0) {
        const QModelIndex first = m_model->index(0);
        ListBox1->setCurrentIndex(first);
        ListBox1->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    }
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void MergeWindow::save(bool before)
{
    std::int16_t current = m_openedRow;
    if (!mergeLines(m_st.FileLines, WorkList, current,
                    before ? MergeSide::BeforeCurrent : MergeSide::AfterCurrent, m_pf.messages)) {
        reject();
        return;
    }
    m_st.CurrentRow = current;
    m_st.Changed = true;
    accept();
}

void MergeWindow::BtnPrevSaveClick()
{
    save(true);
}

void MergeWindow::BtnNextSaveClick()
{
    save(false);
}

void MergeWindow::BtnCancelClick()
{
    m_st.CurrentRow = m_openedRow;
    reject();
}

