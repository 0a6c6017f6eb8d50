#include "ui/line_list_view.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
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
}

int selectedRow(const QListView &list)
{
    const QModelIndexList sel = list.selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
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
    return r.isValid() && r.top() >= 0 && r.bottom() < view.viewport()->height();
}
