#include "restructure/work_list_window.h"

#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QRect>
#include <QVBoxLayout>

#include "core/list_edit.h"
#include "restructure/work_list_line_delegate.h"
#include "restructure/work_list_model.h"
#include "ui/line_list_view.h"
#include "ui/window_common.h"

namespace {

// Every restructuring window, and so its list, is designed 604 pixels wide.
constexpr int kDesignedWidth = 604;
// The list scrolls sideways over five times its designed width (the width x 50 / 10, as the
// main window's list does): room for a line of 255 bytes to be read to its end.
constexpr int kWidthsScrolled = 5;
constexpr int kScrollRange = kDesignedWidth * kWidthsScrolled;

} // namespace

WorkListWindow::WorkListWindow(DocumentState &st, Platform &pf, int placementSlot, const char *name,
                               const char *caption, int height, QWidget *parent)
    : ModalWindow(st, pf, placementSlot, parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(caption));
    setFont(uiFont(kFontPixels));
    resize(kDesignedWidth, height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedHeight(50);
    layout->addWidget(m_panel);

    m_model = new WorkListModel(m_entries, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    setUpLineList(*m_list, m_model, new WorkListLineDelegate(m_list), kFontPixels);
    m_model->setLineWidth(kScrollRange);
    layout->addWidget(m_list, 1);
    // Keys pressed on the list pass through the window's key table too.
    watchKeys(m_list);
}

WorkListWindow::~WorkListWindow() = default;

const TextLines &WorkListWindow::documentLines() const
{
    static const TextLines none;
    return m_documentLines ? *m_documentLines : none;
}

void WorkListWindow::createSaveCancelUpDown()
{
    m_save = windowButton(m_panel, "BtnSave", QString::fromUtf8("保存(&S)"), QRect(0, 0, 100, 25));
    m_cancel = windowButton(m_panel, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                            QRect(0, 24, 100, 25));
    m_up = windowButton(m_panel, "BtnUp", QString::fromUtf8("一つ上へ"), QRect(100, 0, 100, 25));
    m_down = windowButton(m_panel, "BtnDown", QString::fromUtf8("一つ下へ"),
                          QRect(100, 24, 100, 25));
    wire(m_up, &WorkListWindow::moveUp);
    wire(m_down, &WorkListWindow::moveDown);
}

int WorkListWindow::selected() const
{
    return selectedRow(*m_list);
}

void WorkListWindow::select(int row)
{
    selectRow(*m_list, row);
}

void WorkListWindow::moveUp()
{
    int s = selected();
    if (entryUp(m_entries, s, *m_model))
        select(s);
}

void WorkListWindow::moveDown()
{
    int s = selected();
    if (entryDown(m_entries, s, *m_model))
        select(s);
}

void WorkListWindow::deleteSelected()
{
    int s = selected();
    if (entryDelete(m_entries, s, *m_model))
        select(s);
}
