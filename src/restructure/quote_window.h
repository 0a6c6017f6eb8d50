#pragma once

#include <QDialog>

#include "app/working_window.h"
#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;
class QListView;
class QPushButton;
class WorkLinesModel;

// The quote conversion window: shows the document's lines and encloses every item of every
// line in double quotes, or frees every item of them. A single refusal changes nothing.
class TForm10 : public QDialog, public WorkingWindow {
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

    void BtnCancelClick();
    void BtnQuatationAddSaveClick();
    void BtnQuatationDelSaveClick();
    bool FormKeyDown(QKeyEvent *event);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void convert(bool add);

    DocumentState &m_st;
    Platform m_pf;
    WorkLinesModel *m_model = nullptr;
    std::int16_t m_openedRow = -1;
};
