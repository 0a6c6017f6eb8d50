#include "grid/grid_view.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>

#include "grid/grid_cell_delegate.h"
#include "grid/grid_cell_editor.h"
#include "grid/grid_model.h"
#include "platform/codec.h"
#include "ui/line_list_view.h"
#include "ui/window_common.h"

GridView::GridView(GridModel &model, QWidget *parent) : QTableView(parent), m_model(model)
{
    // The view measures its visible headers whenever it lays itself out, and a header
    // measures its sections in the bold font (the one it draws a highlighted section in).
    // The headers stay hidden until the grid is first shown, so that no font is loaded for a
    // grid the first screen does not show.
    horizontalHeader()->hide();
    verticalHeader()->hide();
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
    keepPaintAtActivation(*this);
    keepPaintAtActivation(*horizontalHeader());
    keepPaintAtActivation(*verticalHeader());

    // A double click on the divider behind a column fits that column, with the same measure
    // as the command that fits them all (not the view's own size hint).
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int section) { fitColumn(section + 1); });

    m_cellEditor = new GridCellEditor(viewport());
    m_cellEditor->hide();
    connect(m_cellEditor, &GridCellEditor::commitRequested, this, &GridView::cellCommitRequested);
    connect(m_cellEditor, &GridCellEditor::cancelRequested, this, &GridView::cancelCellEdit);
    connect(m_cellEditor, &GridCellEditor::stepRequested, this, &GridView::stepFromCellEditor);
    connect(m_cellEditor, &GridCellEditor::focusLeft, this, &GridView::cellEditorFocusLeft);
    connect(m_cellEditor, &QLineEdit::textChanged, this, [this] {
        if (cellEditorOpen())
            emit cellTextEdited();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeCellEditor(); });
    // A refill puts other lines under the field: what it edits is gone.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cancelCellEdit(); });
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell's field is open every click in the window reaches this filter first (it
    // is the application's). A click outside the field leaves the cell: it is written first,
    // and a refused line keeps the field and ends the click. The focus a click takes from
    // the field has usually told it already (cellEditorFocusLeft); a click on what takes no
    // focus (a header, the menu bar) or in a window not yet active again does not.
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && cellEditorOpen() && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        if (target->window() == window() && target != m_cellEditor
            && !m_cellEditor->isAncestorOf(target)) {
            if (std::exchange(m_swallowPress, false))
                return true;
            // The focus stays where the click put it, unless that is still the field.
            m_focusGone = window()->focusWidget() != m_cellEditor;
            const bool closed = leaveCellEditor();
            m_focusGone = false;
            if (!closed) {
                m_cellEditor->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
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
    default: // a double click on the edge fits the column, and does not select the row
        if (onEdge && e->button() == Qt::LeftButton)
            fitColumn(0);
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

// ---- fitting the columns -----------------------------------------------------------------

int GridView::fittedWidth(int col) const
{
    // The rows in view: from the first one shown to the last one touched by the viewport.
    const int rows = m_model.rowCount();
    int first = rowAt(0);
    int last = rowAt(viewport()->height() - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = rows - 1;
    int widest = 0;
    if (col == 0) {
        // The numbers of the lines in view, with the margins the fixed column draws them in.
        const QFontMetrics fm(verticalHeader()->font());
        const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 2;
        for (int r = first; r <= last && r < rows; ++r) {
            const QString number = m_model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString();
            widest = std::max(widest, fm.horizontalAdvance(number) + margins);
        }
    } else if (col - 1 < m_model.columnCount()) {
        const int c = col - 1;
        widest = horizontalHeader()->sectionSizeHint(c);
        // As the cell delegate lays a text out: a margin on either side and the grid line,
        // and a few pixels over, as the laid-out text may end a fraction past its advance.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const QFontMetrics fm(font());
        for (int r = first; r <= last && r < rows; ++r) {
            const QString text = m_model.index(r, c).data(Qt::DisplayRole).toString();
            if (!text.isEmpty())
                widest = std::max(widest, fm.horizontalAdvance(text) + 2 * margin + 4);
        }
    }
    widest = std::max(widest, horizontalHeader()->minimumSectionSize());
    if (m_fitLimit) {
        if (const int limit = m_fitLimit(); limit > 0)
            widest = std::min(widest, limit);
    }
    return widest;
}

void GridView::fitColumn(int col)
{
    if (col < 0 || col >= m_model.gridColumnCount())
        return;
    setGridColumnWidth(col, fittedWidth(col));
}

void GridView::fitAllColumns()
{
    // Measured first, then set: a column made wider changes no other column's rows in view.
    std::vector<int> widths;
    for (int c = 0; c < m_model.gridColumnCount(); ++c)
        widths.push_back(fittedWidth(c));
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        setGridColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

// ---- the cell edit -----------------------------------------------------------------------

bool GridView::cellEditorOpen() const
{
    return m_editedCell.isValid() && !m_cellEditor->isHidden();
}

void GridView::openCellEditor(const QModelIndex &cell, const std::string &bytes, int maxBytes)
{
    if (!cell.isValid())
        return;
    m_editedCell = cell;
    scrollTo(cell);
    m_cellEditor->setMaxBytes(maxBytes);
    m_cellEditor->setBytes(bytes);
    m_cellEditor->setFont(font());
    placeCellEditor();
    m_cellEditor->show();
    m_cellEditor->selectAll();
    m_cellEditor->setFocus(Qt::OtherFocusReason);
    qApp->installEventFilter(this);
}

void GridView::placeCellEditor()
{
    if (!m_editedCell.isValid())
        return;
    QRect r = visualRect(m_editedCell);
    // A narrow column still gives room to type: the field reaches further right, as far as
    // the grid shows.
    constexpr int kLeastWidth = 160;
    const int room = std::max(r.width(), viewport()->width() - r.left());
    r.setWidth(std::min(std::max(r.width(), kLeastWidth), room));
    r.setHeight(std::max(r.height(), m_cellEditor->sizeHint().height()));
    m_cellEditor->setGeometry(r);
}

void GridView::closeCellEditor()
{
    if (!m_editedCell.isValid())
        return;
    m_editedCell = QPersistentModelIndex();
    qApp->removeEventFilter(this);
    m_swallowPress = false;
    const bool hadFocus = m_cellEditor->hasFocus();
    m_cellEditor->hide();
    m_cellEditor->setToolTip(QString());
    if (!m_focusGone && (hadFocus || isVisible()))
        setFocus(Qt::OtherFocusReason);
}

bool GridView::leaveCellEditor()
{
    if (!cellEditorOpen())
        return true;
    emit cellCommitRequested();
    return !cellEditorOpen();
}

void GridView::stepFromCellEditor(int step)
{
    if (!cellEditorOpen())
        return;
    const int row = m_editedCell.row();
    const int column = m_editedCell.column() + step;
    if (!leaveCellEditor())
        return;
    if (column >= 0 && column < m_model.columnCount() && row < m_model.rowCount())
        selectionModel()->setCurrentIndex(m_model.index(row, column),
                                          QItemSelectionModel::ClearAndSelect);
}

void GridView::cellEditorFocusLeft(Qt::FocusReason reason)
{
    if (!cellEditorOpen() || m_focusGone)
        return;
    m_focusGone = true;
    const bool closed = leaveCellEditor();
    m_focusGone = false;
    if (closed)
        return;
    // Refused: the field keeps the focus (Qt lets it be taken back while it is being handed
    // over), and the click that would have moved the cursor or pressed a button is spent.
    if (!m_cellEditor->hasFocus())
        m_cellEditor->setFocus(Qt::OtherFocusReason);
    if (reason == Qt::MouseFocusReason) {
        // The press comes on to its widget right after the focus change it caused, through
        // the application's filters (eventFilter); a focus given by the wheel brings none,
        // and the next turn of the event loop ends the wait.
        m_swallowPress = true;
        QTimer::singleShot(0, this, [this] { m_swallowPress = false; });
    }
}

void GridView::cancelCellEdit()
{
    if (!m_editedCell.isValid())
        return;
    closeCellEditor();
    emit cellEditCancelled();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeCellEditor();
}

void GridView::showEvent(QShowEvent *event)
{
    if (horizontalHeader()->isHidden()) {
        horizontalHeader()->show();
        verticalHeader()->show();
        updateGeometries();
    }
    QTableView::showEvent(event);
}

void GridView::hideEvent(QHideEvent *event)
{
    // The window minimised keeps the field for its return; the grid itself hidden (the other
    // view, another document, the close) ends it, after the window has written what it would.
    if (!event->spontaneous())
        cancelCellEdit();
    QTableView::hideEvent(event);
}
