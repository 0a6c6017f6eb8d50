#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_window.h"
#include "ui/working_window.h"

class QKeyEvent;
class QPushButton;

// The quote conversion window: shows the document's lines and encloses every item of every
// line in double quotes, or frees every item of them. A single refusal changes nothing.
// WorkList holds the lines shown, a copy of the document taken at the opening.
class QuoteWindow : public WorkListWindow, public WorkingWindow {
    Q_OBJECT
public:
    QuoteWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnQuatationAddSave = nullptr;
    QPushButton *BtnQuatationDelSave = nullptr;

    // WorkingWindow.
    QDialog &dialog() override { return *this; }
    void FormDisp() override;

    void ListBoxDisp();

    void BtnCancelClick();
    void BtnQuatationAddSaveClick();
    void BtnQuatationDelSaveClick();

private:
    void convert(bool add);

    std::int16_t m_openedRow = -1;
};
