/*
 * Builds a restructuring window, a fixed panel above a list, and carries out the edits of the
 * selected entry. Each edit reads the selected row, lets the core change WorkList while it
 * notifies the model, and then sets the selection again if the core reports success. WorkList is
 * shared by reference with the model, so a change made without those notifications has to be
 * followed by the model's reload.
 */
#include "restructure/work_window.h"

#include <QFrame>
#include <QListView>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/list_edit.h"
#include "restructure/line_delegate.h"
#include "restructure/work_list_model.h"
#include "ui/window_common.h"

QPushButton *panelButton(QWidget *panel, const char *name, const char *caption, int left,
                         int top, int width)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    // Qt makes a push button in a dialog auto-default, which would let Enter press it; clearing
    // both flags prevents that.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

WorkListWindow::WorkListWindow(DocumentState &st, Platform &pf, int windowNumber,
                               const char *name, const char *caption, int height,
                               QWidget *parent)
    : WorkDialog(st, pf, windowNumber, parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(caption));
    setFont(uiFont(13));
    resize(604, height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(50);
    layout->addWidget(Panel1);

    // The model binds to the WorkList member itself, so the vector may be refilled but the model
    // goes on reading this same object.
    m_model = new WorkListModel(WorkList, this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(m_model);
    ListBox1->setItemDelegate(new LineDelegate(ListBox1));
    // Lets the view measure one entry and use that size for the rest; this holds because the model
    // gives each row the same size hint.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setFont(uiFont(13));
    QPalette pal = ListBox1->palette();
    pal.setColor(QPalette::Text, Qt::black);
    ListBox1->setPalette(pal);
    // The scroll range of the list as it was designed, wide enough for a line of 255 bytes.
    m_model->setLineWidth(604 * 50 / 10);
    layout->addWidget(ListBox1, 1);
    // Keys pressed on the list pass through the window's key table too.
    ListBox1->installEventFilter(this);
}

WorkListWindow::~WorkListWindow() = default;

int WorkListWindow::selected() const
{
    // The selection is read, not the current index: after clearSelection a row can still be
    // current, yet the answer is -1.
    const QModelIndexList sel = ListBox1->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void WorkListWindow::select(int row)
{
    // The bound is the model's row count, not the size of WorkList, since the list may be showing
    // other lines. In an empty list select(0) meets 0 >= 0 and clears the selection.
    if (row < 0 || row >= m_model->rowCount()) {
        ListBox1->clearSelection();
        return;
    }
    const QModelIndex i = m_model->index(row, 0);
    ListBox1->setCurrentIndex(i);
    // Selected in its own right, because a row that is already current need not be selected, and
    // selected() reads only the selection.
    ListBox1->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    ListBox1->scrollTo(i);
}

void WorkListWindow::moveSelectedUp()
{
    int s = selected();
    // When entryUp returns false the selection stays untouched.
    if (entryUp(WorkList, s, *m_model))
        select(s);
}

void WorkListWindow::moveSelectedDown()
{
    int s = selected();
    if (entryDown(WorkList, s, *m_model))
        select(s);
}

void WorkListWindow::deleteSelected()
{
    int s = selected();
    if (entryDelete(WorkList, s, *m_model))
        select(s);
}
