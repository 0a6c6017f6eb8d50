#pragma once

#include <QDialog>

#include "app/working_window.h"
#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;
class QListView;
class QPushButton;
class WorkLinesModel;

// The merge window: reads another CSV file with its own checks, lists its lines, and
// inserts all of them, its first line included, before or after the main window's current
// line. FileName never changes here.
class TForm9 : public QDialog, public WorkingWindow {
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
    // The other file's lines after a good load, empty otherwise.
    const std::vector<std::string> &workList() const;

    void BtnFileOpenClick();
    void BtnCancelClick();
    void BtnPrevSaveClick();
    void BtnNextSaveClick();
    bool FormKeyDown(QKeyEvent *event);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void save(bool before);

    DocumentState &m_st;
    Platform m_pf;
    WorkLinesModel *m_model = nullptr;
    // The main window's selected line when the window opened.
    std::int16_t m_openedRow = -1;
};
