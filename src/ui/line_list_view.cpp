/*
 * Sets up list views and reads or changes which of their rows are selected. Row numbers are model
 * rows in column 0, and -1 stands for no row. The selection lives in the view's selection model,
 * which exists only once a model is set, so setUpLineList has to run before the selection
 * functions.
 */
#include "ui/line_list_view.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QRect>

#include "ui/window_common.h"

void setUpLineList(QListView &list, QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                   int fontPixels)
{
    list.setModel(model);
    list.setItemDelegate(delegate);
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setFont(uiFont(fontPixels));
    useBlackText(list);
    keepPaintAtActivation(list);
}

void drawShownRowsAhead(const QListView &list, int fontPixels)
{
    const QFont font = uiFont(fontPixels);
    const QFontMetrics metrics(font);
    const QRect view = list.viewport()->rect();
    // At least one pixel wide, because a painter cannot draw on an empty image.
    QImage image(std::max(1, view.width()), metrics.height() * 2,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int y = view.top(); y <= view.bottom();) {
        const QModelIndex index = list.indexAt(QPoint(view.left(), y));
        if (!index.isValid())
            break;
        // Rows are drawn over one another in the same place: the pixels are thrown away, and only
        // the glyphs cached by drawing them matter.
        painter.drawText(QRect(0, 0, image.width(), image.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         index.data(Qt::DisplayRole).toString());
        // Steps to the first pixel below this row, so a row ending at 19 leads to 20. The y + 1
        // keeps the loop moving even if the rectangle is empty.
        y = std::max(y + 1, list.visualRect(index).bottom() + 1);
    }
}

int selectedRow(const QListView &list)
{
    const QModelIndexList sel = list.selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void allowSeveralRows(QListView &list, bool contiguous)
{
    list.setSelectionMode(contiguous ? QAbstractItemView::ContiguousSelection
                                     : QAbstractItemView::ExtendedSelection);
}

int focusedRow(const QListView &list)
{
    const QItemSelectionModel *sel = list.selectionModel();
    if (!sel->hasSelection())
        return -1;
    // The current row may itself be unselected, as after a Ctrl+click that deselects it, and is
    // still returned while another row is selected.
    const QModelIndex current = sel->currentIndex();
    if (current.isValid())
        return current.row();
    return selectedRow(list);
}

std::vector<int> selectedRows(const QListView &list)
{
    // The ranges, not the indexes: a whole list selected is one range of 10000 rows.
    const int count = list.model()->rowCount();
    // One flag a row puts the result in ascending order without duplicates, whatever order the
    // ranges come in: ranges 5-6 and 2-3 give 2, 3, 5, 6.
    std::vector<char> taken(static_cast<std::size_t>(std::max(0, count)), 0);
    for (const QItemSelectionRange &r : list.selectionModel()->selection())
        for (int row = std::max(0, r.top()); row <= std::min(count - 1, r.bottom()); ++row)
            taken[static_cast<std::size_t>(row)] = 1;
    std::vector<int> rows;
    for (int row = 0; row < count; ++row)
        if (taken[static_cast<std::size_t>(row)])
            rows.push_back(row);
    return rows;
}

void selectRow(QListView &list, int row, RowSight sight)
{
    const QAbstractItemModel *model = list.model();
    if (row < 0 || row >= model->rowCount()) {
        list.clearSelection();
        return;
    }
    const QModelIndex i = model->index(row, 0);
    // Told before the row is made current: the view brings a current row to its edge itself.
    const bool outOfSight = sight == RowSight::Centre && !rowInSight(list, row);
    list.setCurrentIndex(i);
    // With several rows allowed, making a row current need not deselect the others; this leaves
    // just this one selected.
    list.selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    if (outOfSight)
        list.scrollTo(i, QAbstractItemView::PositionAtCenter);
    else if (sight != RowSight::Keep)
        list.scrollTo(i);
}

bool rowInSight(const QAbstractItemView &view, int row)
{
    const QModelIndex i = view.model()->index(row, 0);
    const QRect r = view.visualRect(i);
    // The bottom of a QRect is its last pixel, hence the strict comparison: in a viewport 100
    // high, a row at 80-99 is in sight and one at 90-109 is not.
    return r.isValid() && r.top() >= 0 && r.bottom() < view.viewport()->height();
}
