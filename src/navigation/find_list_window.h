#pragma once

#include <functional>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QListView;
class QPushButton;
class FindListModel;

// The find list window ("Celdo (検索結果)"): every line of the document that holds the text
// of the last find, each as its line number and the line, with their count in the caption.
// Enter or a double click on a line hands it to the choose listener (the main window selects
// it) and leaves the window open; 保存 writes the header line and the lines listed into a
// new file; Esc and 閉じる close it, never with a question. It changes nothing in the
// document.
//
// Of DocumentState it reads FileLines, FileName, FindText and FindFoldWidth; it writes
// nothing. It opens centred across and at the bottom of the screen, so that the main list's
// middle, where a chosen line is shown, stays in sight.
class FindListWindow : public ModalWindow {
    Q_OBJECT
public:
    FindListWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~FindListWindow() override;

    // Called with the line chosen in the list.
    void setChooseListener(std::function<void(int)> listener) { m_choose = std::move(listener); }

    // Finds every line and shows the window modally until it is closed. False, with nothing
    // shown, when no line holds the text.
    bool run();

    // The lines listed, in order.
    const std::vector<int> &hits() const { return m_hits; }

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // The line of the current row to the choose listener.
    void chooseCurrent();
    // The header line and the lines listed into a file chosen in the save dialog.
    void saveHits();
    void placeLow();

    std::function<void(int)> m_choose;
    std::vector<int> m_hits;
    FindListModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
