#include "restructure/work_window.h"

#include <QFrame>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "restructure/line_delegate.h"
#include "restructure/work_list_model.h"
#include "ui/window_common.h"

namespace {

QVBoxLayout *windowLayout(QWidget &window)
{
    if (auto *existing = qobject_cast<QVBoxLayout *>(window.layout()))
        return existing;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QPushButton *panelButton(QWidget *panel, const char *name, const char *caption, int left,
                         int top, int width)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QFrame *buttonPanel(QWidget &window)
{
    auto *panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(50);
    windowLayout(window)->addWidget(panel);
    return panel;
}

QListView *workList(QWidget &window, WorkListModel *model)
{
    auto *list = new QListView(&window);
    list->setObjectName(QStringLiteral("ListBox1"));
    list->setModel(model);
    list->setItemDelegate(new LineDelegate(list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFont(uiFont(13));
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, Qt::black);
    list->setPalette(pal);
    // The scroll range of the list as it was designed, wide enough for a line of 255 bytes.
    model->setLineWidth(604 * 50 / 10);
    windowLayout(window)->addWidget(list, 1);
    return list;
}

int selectedRow(const QListView *list)
{
    const QModelIndexList sel = list->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void selectRow(QListView *list, int row)
{
    QAbstractItemModel *model = list->model();
    if (row < 0 || row >= model->rowCount()) {
        list->clearSelection();
        return;
    }
    const QModelIndex i = model->index(row, 0);
    list->setCurrentIndex(i);
    list->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(i);
}
