#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_window.h"
#include "ui/working_window.h"

class QKeyEvent;
class QPushButton;

// The item settings window: the items of the selected line as numbered entries, which the
// user moves and deletes; saving rewrites every line of the document in the entries' order.
// Two buttons put a new first item in front of every line instead. WorkList holds the entries
// "NN : item", in list order.
class ItemSettingsWindow : public WorkListWindow, public WorkingWindow {
    Q_OBJECT
public:
    ItemSettingsWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~ItemSettingsWindow() override;

    QDialog &dialog() override { return *this; }
    // Checks line CurrentRow and shows its items, or reports it and shows nothing.
    void FormDisp() override;
    void ListBoxDisp();

    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnAdd = nullptr, *BtnDelete = nullptr, *BtnSpecial = nullptr;

    int EntryCount() const { return static_cast<int>(WorkList.size()); }

    void BtnSaveClick();
    void BtnCancelClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnAddClick();
    void BtnDeleteClick();
    void BtnSpecialClick();
    bool FormKeyDown(QKeyEvent *event) override;
};
