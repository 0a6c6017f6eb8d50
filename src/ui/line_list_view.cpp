#include "ui/line_list_view.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>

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
    list.setCurrentIndex(i);
    list.selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    if (sight == RowSight::Scroll)
        list.scrollTo(i);
}
