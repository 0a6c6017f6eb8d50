#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_window.h"
#include "ui/working_window.h"

class QKeyEvent;
class QPushButton;

// The merge window: reads another CSV file with its own checks, lists its lines, and
// inserts all of them, its first line included, before or after the main window's current
// line. FileName never changes here. WorkList holds the other file's lines after a good load,
// and is empty otherwise.
class MergeWindow : public WorkListWindow, public WorkingWindow {
    Q_OBJECT
public:
    MergeWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QPushButton *BtnFileOpen = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnPrevSave = nullptr;
    QPushButton *BtnNextSave = nullptr;

    // WorkingWindow.
    QDialog &dialog() override { return *this; }
    void FormDisp() override;

    void ListBoxDisp();

    void BtnFileOpenClick();
    void BtnCancelClick();
    void BtnPrevSaveClick();
    void BtnNextSaveClick();

private:
    void save(bool before);

    // The main window's selected line when the window opened.
    std::int16_t m_openedRow = -1;
};
