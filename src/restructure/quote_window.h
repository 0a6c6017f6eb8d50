#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/work_dialog.h"
#include "ui/working_window.h"

class QKeyEvent;
class QListView;
class QPushButton;
class WorkListModel;

// The quote conversion window: shows the document's lines and encloses every item of every
// line in double quotes, or frees every item of them. A single refusal changes nothing.
class TForm10 : public WorkDialog, public WorkingWindow {
    Q_OBJECT
public:
    TForm10(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnQuatationAddSave = nullptr;
    QPushButton *BtnQuatationDelSave = nullptr;
    QListView *ListBox1 = nullptr;

    // WorkingWindow.
    QDialog &dialog() override { return *this; }
    void FormDisp() override;

    void ListBoxDisp();
    // The lines shown, a copy of the document taken at the opening.
    std::vector<std::string> WorkList;

    void BtnCancelClick();
    void BtnQuatationAddSaveClick();
    void BtnQuatationDelSaveClick();

private:
    void convert(bool add);

    WorkListModel *m_model = nullptr;
    std::int16_t m_openedRow = -1;
};
