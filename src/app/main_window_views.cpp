// The main window's views: the refills of the list and the grid, the switch between them,
// the grid's column widths and the selected line.
#include <cstdio>
#include <utility>

#include <QListView>

#include "app/main_window.h"
#include "core/grid_fill.h"
#include "core/grid_widths.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "platform/codec.h"
#include "platform/short_wait.h"
#include "ui/line_list_view.h"

namespace {

// After the file name in the caption while the document holds unsaved changes.
constexpr const char *kModifiedMark = " *";
constexpr const char *kGridNotLoaded = "   グリッドが読み込まれていません。           ";
constexpr const char *kNoWidths = "   グリッド幅が記憶されていません。           ";
constexpr const char *kAskRemember = "   グリッド幅を記憶しますか。           ";
// Each refill names its step in the caption, then lets the window system draw that caption
// before the long work starts; otherwise the user would look at a stale caption while a large
// document is filled in.
constexpr std::int32_t kCaptionDrawWait = 500;

} // namespace

// ---- list ------------------------------------------------------------------------------

QString MainWindow::captionFileName() const
{
    QString name = displayPath(m_st.documentPath);
    if (m_doc.isModified())
        name += QString::fromUtf8(kModifiedMark);
    return name;
}

void MainWindow::setCaptionStatus(const char *status)
{
    setWindowTitle(QString::fromUtf8(m_st.mainCaption) + QStringLiteral("    ") + captionFileName()
                   + QStringLiteral("    ") + QString::fromUtf8(status));
}

void MainWindow::setCaptionCount(int count)
{
    char num[16];
    std::snprintf(num, sizeof num, "%5d", count);
    setWindowTitle(QString::fromUtf8(m_st.mainCaption) + QStringLiteral("    ") + captionFileName()
                   + QStringLiteral("    ") + QString::fromUtf8("全行数 : ")
                   + QString::fromLatin1(num));
}

void MainWindow::refillList()
{
    setCaptionStatus("項目の読込開始");
    // Drawn before the list takes in the lines, which on a large document takes a while.
    shortWait(m_pf.events, kCaptionDrawWait);
    m_listModel->setLines(listSnapshot());
    // Nothing is selected in the new lines until the caller selects a line.
    m_list->selectionModel()->clear();
    setCaptionCount(m_listModel->rowCount());
}

std::shared_ptr<const TextLines> MainWindow::listSnapshot() const
{
    std::shared_ptr<const TextLines> loaded = m_doc.loadScans().lines();
    if (loaded && loaded->sameLinesAs(m_st.documentLines))
        return loaded;
    return std::make_shared<const TextLines>(m_st.documentLines);
}

int MainWindow::selectedLine() const
{
    return focusedRow(*m_list);
}

void MainWindow::selectLine(int index)
{
    selectRow(*m_list, index);
}

bool MainWindow::gridVisible() const
{
    return !m_grid->isHidden();
}

// ---- grid ------------------------------------------------------------------------------

bool MainWindow::gridHoldsFile() const
{
    return m_gridModel->cell(0, 0) == m_st.documentPath;
}

void MainWindow::applyRememberedWidths(int slot)
{
    // A hand-edited list may hold more entries than the grid has columns, or entries that
    // are no numbers: what fits is applied, the rest skipped.
    const std::vector<std::optional<int>> widths = parseWidths(m_st.rememberedWidths[slot]);
    const std::size_t columns = static_cast<std::size_t>(m_gridModel->gridColumnCount());
    for (std::size_t c = 0; c < widths.size() && c < columns; ++c)
        if (widths[c])
            m_grid->setGridColumnWidth(static_cast<int>(c), *widths[c]);
}

void MainWindow::refillGrid()
{
    if (!m_st.gridFillsWhenShown)
        return;
    setCaptionStatus("項目の検査開始");
    // Every line is checked and split into cells on a thread of its own while the caption is
    // drawn; the check's warnings are shown after the wait, once the caption is there.
    std::shared_ptr<const TextLines> shown = m_listModel->lines();
    if (!shown || !shown->sameLinesAs(m_st.documentLines))
        shown = std::make_shared<const TextLines>(m_st.documentLines);
    BackgroundGridFill fill(shown, m_st.documentPath, &m_doc.loadScans());
    shortWait(m_pf.events, kCaptionDrawWait);
    // Lines changed during the wait (a command its events ran) are checked again as they
    // stand after it.
    GridTable table = fill.lines().sameLinesAs(m_st.documentLines)
                          ? fill.take(m_pf.messages)
                          : fillGridTable(m_st.documentLines, m_st.documentPath, m_pf.messages,
                                          &m_doc.loadScans(), m_listModel->lines());
    const bool failed = table.failed;
    const int columns = table.columns;
    const int rows = table.rowCount();
    m_st.gridFilled = true;
    setCaptionStatus("項目の幅設定開始");
    // Drawn before the grid takes in the cells and sizes its columns, the second long step.
    shortWait(m_pf.events, kCaptionDrawWait);
    m_gridModel->setTable(std::move(table), rows, columns);
    m_grid->setAllColumnWidths(m_st.gridColumnWidth);
    if (!failed && m_st.gridResumesWidths) {
        m_settingsFile.readRememberedWidths();
        if (const int slot = findResumeSlot(m_st, m_st.documentPath))
            applyRememberedWidths(slot);
        m_st.gridShowsRememberedWidths = true;
    }
    keepFittedWidths();
    setCaptionCount(m_listModel->rowCount());
}

void MainWindow::switchView()
{
    // The cell being edited is written before the grid goes.
    if (!finishCellEdit())
        return;
    if (!m_st.gridFilled)
        refillGrid();
    if (!m_list->isHidden()) {
        if (m_listModel->rowCount() == 0)
            return;
        // The line is taken before the views change: a list that loses the focus as it is
        // hidden hands it to the grid, whose first cell then becomes current and would
        // select line 0.
        const int line = selectedLine();
        m_grid->show();
        m_list->hide();
        m_grid->setCurrentGridRow(std::max(1, line + 1));
        m_grid->setFocus();
    } else {
        m_list->show();
        m_grid->hide();
        selectLine(m_grid->currentGridRow() - 1);
        m_list->setFocus();
    }
}

void MainWindow::switchGridWidths()
{
    if (!gridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    m_settingsFile.readRememberedWidths();
    const int slot = findResumeSlot(m_st, m_st.documentPath);
    if (slot == 0) {
        m_pf.messages.show(MsgKind::Warning, kNoWidths, MsgButtons::Abort);
        return;
    }
    dropFittedWidths();
    if (m_st.gridShowsRememberedWidths) {
        m_grid->setAllColumnWidths(m_st.gridColumnWidth);
        m_st.gridShowsRememberedWidths = false;
    } else {
        applyRememberedWidths(slot);
        m_st.gridShowsRememberedWidths = true;
    }
}

void MainWindow::rememberGridWidths()
{
    if (!gridHoldsFile()) {
        m_pf.messages.show(MsgKind::Warning, kGridNotLoaded, MsgButtons::Abort);
        return;
    }
    if (m_pf.messages.show(MsgKind::Information, kAskRemember, MsgButtons::YesNo) != MsgAnswer::Yes
        || !m_st.gridFillsWhenShown || m_st.documentPath.empty())
        return;
    dropFittedWidths();
    m_settingsFile.rememberWidths(m_doc.path(), m_grid->columnWidths());
}
