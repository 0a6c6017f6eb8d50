#pragma once

#include <QDialog>

#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;

// A window of the program opened from the main window: its keys work wherever the focus
// stands in it, and when it closes in the normal state it remembers its place as window
// number n.
class WorkDialog : public QDialog {
    Q_OBJECT
public:
    WorkDialog(DocumentState &st, Platform &pf, int windowNumber, QWidget *parent = nullptr);

    // The window's keys; true when the key was used. Here Esc (with the return question)
    // and Ctrl+[; a window with keys of its own adds them.
    virtual bool FormKeyDown(QKeyEvent *event);

    void done(int result) override;

protected:
    // Every control of the window passes its key presses through FormKeyDown first.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    DocumentState &m_st;
    Platform m_pf;

private:
    int m_windowNumber;
};
