#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/work_dialog.h"
#include "ui/working_window.h"

class QFrame;
class QKeyEvent;
class QListView;
class QPushButton;
class WorkListModel;

// The item settings window: the items of the selected line as numbered entries, which the
// user moves and deletes; saving rewrites every line of the document in the entries' order.
// Two buttons put a new first item in front of every line instead.
class TForm8 : public WorkDialog, public WorkingWindow {
    Q_OBJECT
public:
    TForm8(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~TForm8() override;

    QDialog &dialog() override { return *this; }
    // Checks line CurrentRow and shows its items, or reports it and shows nothing.
    void FormDisp() override;
    void ListBoxDisp();

    QFrame *Panel1 = nullptr;
    QListView *ListBox1 = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnAdd = nullptr, *BtnDelete = nullptr, *BtnSpecial = nullptr;

    // The entries "NN : item", in list order; the list is a view over them.
    std::vector<std::string> WorkList;
    int EntryCount() const { return static_cast<int>(WorkList.size()); }

    void BtnSaveClick();
    void BtnCancelClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnAddClick();
    void BtnDeleteClick();
    void BtnSpecialClick();
    bool FormKeyDown(QKeyEvent *event) override;

private:
    int selected() const;
    void select(int row);

    WorkListModel *m_model = nullptr;
};
