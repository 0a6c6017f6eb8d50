#include "grid/grid_view.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "grid/grid_cell_delegate.h"
#include "grid/grid_model.h"
#include "platform/codec.h"
#include "ui/line_list_view.h"

GridView::GridView(GridModel &model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setModel(&model);
    setItemDelegate(new GridCellDelegate(model, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the grid for the window's buttons, as they leave the list; the
    // arrow keys walk the cells.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(m_defaultWidth);
    verticalHeader()->setFixedWidth(m_defaultWidth);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->setMouseTracking(true);
    m_corner = findChild<QAbstractButton *>();
    if (m_corner)
        m_corner->installEventFilter(this);
    setAccessibleName(QString::fromUtf8("ファイルの行と項目"));
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // The corner is the grid's cell (0, 0): draw it as a fixed cell with the file's path.
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        QStyleOptionHeader opt;
        opt.initFrom(m_corner);
        opt.rect = m_corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = displayPath(m_model.cell(0, 0));
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_Header, &opt, &p, m_corner);
        return true;
    }
    if (watched == verticalHeader()->viewport() && columnZeroMouse(event))
        return true;
    return QTableView::eventFilter(watched, event);
}

bool GridView::columnZeroMouse(QEvent *event)
{
    QWidget *area = verticalHeader()->viewport();
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *e = static_cast<QMouseEvent *>(event);
    const int x = qRound(e->position().x());
    // The grip is as wide as the header's own between two columns.
    const int grip = std::max(2, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    const bool onEdge = x >= area->width() - grip;
    switch (type) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton || !onEdge)
            return false;
        m_dragging = true;
        m_dragOffset = x - gridColumnWidth(0);
        return true;
    case QEvent::MouseMove:
        if (!m_dragging) {
            if (onEdge)
                area->setCursor(Qt::SplitHCursor);
            else
                area->unsetCursor();
            return false;
        }
        setGridColumnWidth(0, std::max(verticalHeader()->minimumSectionSize(), x - m_dragOffset));
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging || e->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        return true;
    default: // a double click on the edge does not select the row
        return onEdge;
    }
}

int GridView::currentGridRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : m_currentRow;
}

void GridView::setCurrentGridRow(int row)
{
    moveTo(-1, row, false);
}

void GridView::showGridCell(int col, int row)
{
    moveTo(col - 1, row, true);
}

void GridView::moveTo(int column, int row, bool centre)
{
    m_currentRow = row;
    if (row < 1 || row > m_model.rowCount())
        return;
    if (column < 0)
        column = std::max(0, currentIndex().isValid() ? currentIndex().column() : 0);
    if (m_model.columnCount() == 0)
        return;
    const QModelIndex i = m_model.index(row - 1, std::min(column, m_model.columnCount() - 1));
    const bool outOfSight = centre && !rowInSight(*this, row - 1);
    // A command moves the cursor, never the keys held while it runs: Ctrl held for Ctrl+L
    // would otherwise add the cell to the cells selected before.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    if (outOfSight)
        scrollTo(i, QAbstractItemView::PositionAtCenter);
}

GridView::CellSpan GridView::selectedCells() const
{
    CellSpan span;
    const int rows = m_model.rowCount();
    const int cols = m_model.columnCount();
    std::vector<char> rowTaken(static_cast<std::size_t>(std::max(0, rows)), 0);
    std::vector<char> colTaken(static_cast<std::size_t>(std::max(0, cols)), 0);
    bool any = false;
    // The selection's ranges, not its indexes: a whole table selected is one range, where its
    // indexes would be 320000 of them.
    for (const QItemSelectionRange &r : selectionModel()->selection()) {
        if (!r.isValid())
            continue;
        for (int row = std::max(0, r.top()); row <= std::min(rows - 1, r.bottom()); ++row)
            rowTaken[static_cast<std::size_t>(row)] = 1;
        for (int col = std::max(0, r.left()); col <= std::min(cols - 1, r.right()); ++col)
            colTaken[static_cast<std::size_t>(col)] = 1;
        any = true;
    }
    if (!any) {
        const QModelIndex i = currentIndex();
        if (i.isValid())
            span = CellSpan{{i.row()}, {i.column()}};
        return span;
    }
    for (int row = 0; row < rows; ++row)
        if (rowTaken[static_cast<std::size_t>(row)])
            span.lines.push_back(row);
    for (int col = 0; col < cols; ++col)
        if (colTaken[static_cast<std::size_t>(col)])
            span.items.push_back(col);
    return span;
}

int GridView::gridColumnWidth(int col) const
{
    if (col == 0)
        return verticalHeader()->minimumWidth(); // fixed: minimum and maximum agree
    return horizontalHeader()->sectionSize(col - 1);
}

void GridView::setGridColumnWidth(int col, int width)
{
    width = std::max(0, width);
    if (col == 0)
        verticalHeader()->setFixedWidth(width);
    else if (col - 1 < m_model.columnCount())
        horizontalHeader()->resizeSection(col - 1, width);
}

void GridView::setAllColumnWidths(int width)
{
    m_defaultWidth = std::max(0, width);
    horizontalHeader()->setDefaultSectionSize(m_defaultWidth);
    for (int c = 0; c < m_model.gridColumnCount(); ++c)
        setGridColumnWidth(c, m_defaultWidth);
}

std::vector<int> GridView::columnWidths() const
{
    std::vector<int> w;
    w.reserve(static_cast<std::size_t>(std::max(0, m_model.gridColumnCount())));
    for (int c = 0; c < m_model.gridColumnCount(); ++c)
        w.push_back(gridColumnWidth(c));
    return w;
}
