#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/work_dialog.h"

class QFrame;
class QListView;
class QPushButton;
class QWidget;
class WorkListModel;

// A panel button of width x 25 at its place. Enter belongs to the window's own key table,
// never to a default button.
QPushButton *panelButton(QWidget *panel, const char *name, const char *caption, int left,
                         int top, int width = 100);

// What the restructuring windows share: a panel of fixed buttons 50 pixels high across the
// top, and below it a list that shows WorkList and fills the rest of the window. The list is
// first in the tab chain, before the buttons the window puts on the panel.
class WorkListWindow : public WorkDialog {
    Q_OBJECT
public:
    WorkListWindow(DocumentState &st, Platform &pf, int windowNumber, const char *name,
                   const char *caption, int height, QWidget *parent);
    ~WorkListWindow() override;

    QFrame *Panel1 = nullptr;
    QListView *ListBox1 = nullptr;
    // The entries the list shows, one a row; the list is a view over them.
    std::vector<std::string> WorkList;

protected:
    // The selected entry, -1 when none; selecting makes the entry current and brings it into
    // sight (a row that is no entry clears the selection).
    int selected() const;
    void select(int row);
    // The selected entry moved one place, or deleted, with the selection following it.
    void moveSelectedUp();
    void moveSelectedDown();
    void deleteSelected();

    WorkListModel *m_model = nullptr;
};
