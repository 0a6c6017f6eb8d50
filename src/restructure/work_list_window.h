#pragma once

#include <string>
#include <vector>

#include "core/document.h"
#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QFrame;
class QListView;
class QPushButton;
class QWidget;
class WorkListModel;

// What the restructuring windows share: a panel of fixed buttons 50 pixels high across the
// top, and below it a list that shows the window's entries and fills the rest of the window.
// The list is first in the tab chain, before the buttons the window puts on the panel.
// Of DocumentState the frame itself reads confirmClosing (Esc) and the placement record of
// the window's slot, and writes that record (ModalWindow); the list editing works on the
// entries only. Every window names the fields it reads and writes itself.
class WorkListWindow : public ModalWindow {
    Q_OBJECT
public:
    // The pixel size of the UI font of these windows and their lists.
    static constexpr int kFontPixels = 13;

    ~WorkListWindow() override;

    // Prepares the window from lines, the document's, and row, its current line (-1: none),
    // shows it modally and returns what it did when it has closed. lines stay as they are
    // while the window is shown.
    virtual DocumentEdit run(const TextLines &lines, int row) = 0;

    // The entries of a window that edits its list (the line order and item settings windows),
    // one a row; the list is a view over them. A window that only shows lines makes its list
    // a view over those lines instead (WorkListModel::showLines), and has no entries.
    const std::vector<std::string> &entries() const { return m_entries; }

    // The selected entry moved one place, or deleted, with the selection following it.
    // A window whose list takes several rows moves and deletes them all.
    virtual void moveUp();
    virtual void moveDown();
    virtual void deleteSelected();

protected:
    WorkListWindow(DocumentState &st, Platform &pf, int placementSlot, const char *name,
                   const char *caption, int height, QWidget *parent);

    // The Save, Cancel, Up and Down buttons that open the panel of the line order and the
    // item windows, in the two left columns; Up and Down move the selected entry, save and
    // cancel are the window's own. They come first in the tab chain after the list.
    template <class Window>
    void addSaveCancelUpDown(void (Window::*save)(), void (Window::*cancel)())
    {
        createSaveCancelUpDown();
        wire(m_save, save);
        wire(m_cancel, cancel);
    }

    // The selected entry, -1 when none; selecting makes the entry current and brings it into
    // sight (a row that is no entry clears the selection).
    int selected() const;
    void select(int row);

    // The document's lines as run() was handed them (none before the first run).
    const TextLines &documentLines() const;
    void setDocumentLines(const TextLines &lines) { m_documentLines = &lines; }

    QFrame *m_panel = nullptr;
    QListView *m_list = nullptr;
    // Save, Up and Down are there only with addSaveCancelUpDown; a window without them
    // places its own Cancel.
    QPushButton *m_save = nullptr, *m_cancel = nullptr, *m_up = nullptr, *m_down = nullptr;
    std::vector<std::string> m_entries;
    WorkListModel *m_model = nullptr;

private:
    void createSaveCancelUpDown();

    const TextLines *m_documentLines = nullptr;
};
