// The copies the main window hands to other programs through the clipboard: the grid's cells
// as tab-separated text, and whole lines from the grid or the list.
#include "app/main_window.h"

#include <QListView>

#include "core/copy_text.h"
#include "document/line_list_model.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "ui/clipboard_copy.h"
#include "ui/line_list_view.h"

void MainWindow::copyGridCells()
{
    const GridView::CellSpan span = m_grid->selectedCells();
    copyToClipboard(tabSeparatedCells(m_gridModel->table(), span.lines, span.items), m_pf.messages);
}

void MainWindow::copyGridLines()
{
    const GridTable &table = m_gridModel->table();
    if (!table.lines)
        return;
    // Only the rows the grid shows are lines of its table.
    std::vector<int> lines = m_grid->selectedCells().lines;
    std::erase_if(lines, [&table](int line) { return line >= table.shownLines; });
    copyToClipboard(wholeLines(*table.lines, lines), m_pf.messages);
}

void MainWindow::copyListLines()
{
    const std::shared_ptr<const TextLines> lines = m_listModel->lines();
    if (!lines)
        return;
    copyToClipboard(wholeLines(*lines, selectedRows(*m_list)), m_pf.messages);
}
