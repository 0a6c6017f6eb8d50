#pragma once

#include <QDialog>
#include <QPushButton>

#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;

// The question a working window asks before it writes its work into the document.
inline constexpr const char *kSaveQuestion = "    保存しますか。           ";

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
    // A button of the window: its key presses pass through FormKeyDown, so that Esc and
    // Ctrl+[ work wherever the focus stands, and a click calls handler.
    template <class Window>
    void wire(QPushButton *button, void (Window::*handler)())
    {
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, static_cast<Window *>(this), handler);
    }

    DocumentState &m_st;
    Platform m_pf;

private:
    int m_windowNumber;
};
