#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QRect>
#include <QSize>

#include "core/document.h"
#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QListView;
class QPushButton;
class FindListModel;

// The name the find list's save proposes for the lines of the document at documentPath: its
// file name without the extension (the part from its last "." on, a leading "." excepted)
// followed by "_検索結果.csv", in the document's folder; for a document without a file
// "検索結果.csv" in the user's home folder.
std::string findListSaveName(const std::string &documentPath);

// The find list window ("Celdo (検索結果)"): every line of the document that holds the text
// of the last find, each as its line number and the line, with their count in the caption.
// Enter or a double click on a line hands it to the choose listener (the main window selects
// it) and leaves the window open; 保存 writes the header line and the lines listed into a
// new file; Esc and 閉じる close it, never with a question. It changes nothing in the
// document.
//
// It reads the lines and the file name of the document handed to run(), and of DocumentState
// findText and findFoldsWidth; it writes nothing. It opens centred across the screen, clear of the
// main window's selected line: at the bottom of the screen when it fits below that line's row, else
// at the top when it fits above, else shortened to the larger part; a line chosen that comes to
// stand under the window moves the window clear of it the same way.
class FindListWindow : public ModalWindow {
    Q_OBJECT
public:
    FindListWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~FindListWindow() override;

    // Called with the line chosen in the list.
    void setChooseListener(std::function<void(int)> listener) { m_choose = std::move(listener); }
    // The screen rectangle of the main window's selected line (empty when it is not in sight),
    // which the window keeps clear of.
    void setSelectedRowSource(std::function<QRect()> source) { m_selectedRow = std::move(source); }

    // Finds every line of document and shows the window modally until it is closed. False,
    // with nothing shown, when no line holds the text. The list shows the document's lines
    // until the next run.
    bool run(const Document &document);

    // The lines listed, in order.
    const std::vector<int> &hits() const { return m_hits; }

    // A size the user gave the window is kept for its next opening.
    void done(int result) override;

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // The line of the current row to the choose listener.
    void chooseCurrent();
    // The header line and the lines listed into a file chosen in the save dialog.
    void saveHits();
    // Clear of the row (screen coordinates), from the size the window is wanted at.
    void placeClear(const QRect &row);
    // The screen rectangle of the selected line, empty without one.
    QRect selectedRowOnScreen() const;

    std::function<void(int)> m_choose;
    std::function<QRect()> m_selectedRow;
    // The size the window opens at (its designed one, or what the user made it), and the one
    // the last placement gave it (less when the screen was short).
    QSize m_wanted;
    QSize m_placed;
    std::vector<int> m_hits;
    const Document *m_document = nullptr;
    FindListModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
