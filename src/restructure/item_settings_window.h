#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_list_window.h"

class QKeyEvent;
class QObject;
class QPushButton;

// The item settings window: the items of the selected line as numbered entries, which the
// user moves and deletes; saving rewrites every line of the document in the entries' order.
// Two buttons put a new first item in front of every line instead. The entries are
// "NN : item", in list order.
//
// Reads the document's lines handed to run(); the row it runs on is the line listed. A save or
// either first-item button returns the new lines, the row staying the current line. Its placement
// slot is kWinItemSet.
class ItemSettingsWindow : public WorkListWindow {
    Q_OBJECT
public:
    ItemSettingsWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~ItemSettingsWindow() override;

    // Checks line row and shows its items, or reports it and shows nothing.
    DocumentEdit run(const TextLines &lines, int row) override;
    void refillList();

    int entryCount() const { return static_cast<int>(m_entries.size()); }

    void save();
    void cancel();
    // A new first item in front of every line, empty or "1" in quotes, and the window closes.
    void addEmptyItemAndSave();
    void addQuotedOneAndSave();

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // Items were moved or deleted: Esc asks whether to save them (はい saves, which closes the
    // window; いいえ closes without saving; ｷｬﾝｾﾙ stays).
    bool workUnsaved() const;
    QPushButton *m_addEmpty = nullptr, *m_delete = nullptr, *m_addQuotedOne = nullptr;
    // Items of the line the entries were listed from.
    int m_listedItems = 0;
    DocumentEdit m_result;
};
