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

// The merge window: reads another CSV file with its own checks, lists its lines, and
// inserts all of them, its first line included, before or after the main window's current
// line. FileName never changes here.
class TForm9 : public WorkDialog, public WorkingWindow {
    Q_OBJECT
public:
    TForm9(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QPushButton *BtnFileOpen = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnPrevSave = nullptr;
    QPushButton *BtnNextSave = nullptr;
    QListView *ListBox1 = nullptr;

    // WorkingWindow.
    QDialog &dialog() override { return *this; }
    void FormDisp() override;

    void ListBoxDisp();
    // The other file's lines after a good load, empty otherwise; the list is a view over it.
    std::vector<std::string> WorkList;

    void BtnFileOpenClick();
    void BtnCancelClick();
    void BtnPrevSaveClick();
    void BtnNextSaveClick();

private:
    void save(bool before);

    WorkListModel *m_model = nullptr;
    // The main window's selected line when the window opened.
    std::int16_t m_openedRow = -1;
};
