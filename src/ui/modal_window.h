#pragma once

#include <functional>
#include <new>
#include <utility>

#include <QDialog>
#include <QPushButton>

#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;

// The one base of every modal window of the program. Its keys work wherever the focus stands
// in it: every control it watches passes its key presses through handleKey first, and so do
// the keys that reach the window itself. By default Esc closes the window as a cancel, after
// the return question when confirmClosing is set (and the save question when the window holds
// unsaved work), Ctrl+[ maximises or restores it, and F1 opens the help at the window's
// section. A window with a placement slot opens where it was last closed (when that is kept)
// and remembers its place when it closes in the normal state; any other window opens centred.
//
// Of DocumentState it reads confirmClosing (the default Esc) and, for a window with a slot,
// placementKept, placementLeft, placementTop, placementWidth and placementHeight of that slot
// (place()); it writes placementLeft, placementTop, placementWidth and placementHeight of the slot
// when the window closes in the normal state. A centred window neither reads nor writes a placement
// field. Every derived window names the fields it reads and writes itself.
//
// Every window is opened the same way: place() where it belongs, then its own run(…), which
// prepares it from the shared state and shows it modally through the platform.
class ModalWindow : public QDialog {
    Q_OBJECT
public:
    // A window without a slot of the placement records: centred at every opening.
    static constexpr int kCentred = -1;

    // The remembered place of the window's slot, or centred on the screen.
    void place();

    void done(int result) override;

protected:
    ModalWindow(DocumentState &st, Platform &pf, int placementSlot, QWidget *parent = nullptr);

    // Shows the window modally and returns its result when it has closed.
    int showModal();

    // The window's keys; true when the key was used. watched is the control the key was
    // pressed on, or the window itself.
    virtual bool handleKey(QObject *watched, QKeyEvent *event);

    // The save question of a window that holds the user's work (the line order, item
    // settings, new file and record windows): the text it is asked in, the window's save, and
    // whether some work is unsaved (without that test none ever is). Once it is set, Esc asks
    // it before the window closes with work unsaved (mayCloseUnsaved), and the window's Enter
    // asks it through askToSave.
    struct SaveQuestion {
        const char *text = nullptr;
        std::function<void()> save;
        std::function<bool()> unsaved;
    };
    void setSaveQuestion(SaveQuestion question) { m_saveQuestion = std::move(question); }
    // Enter: the save question with はい and いいえ; はい runs the save.
    void askToSave();
    // Before the window closes without its save (Esc, ｷｬﾝｾﾙ, the close box): with work unsaved,
    // the save question with はい, いいえ and ｷｬﾝｾﾙ. はい runs the save, which closes the window
    // or keeps it open as it decides; いいえ lets the window close; ｷｬﾝｾﾙ keeps it open. True
    // when the window is to close now as a cancel.
    bool mayCloseUnsaved();

    // Enter and Esc of a dialog with OK and ｷｬﾝｾﾙ; true when the key was used. Esc anywhere
    // is cancel. Enter on cancelButton is cancel, on any other control confirm; on the window
    // itself, with no control focused, it is left to the plain dialog, which presses nothing.
    bool handleOkCancelKeys(QObject *watched, QKeyEvent *event, const QObject *cancelButton,
                            const std::function<void()> &confirm,
                            const std::function<void()> &cancel);

    // The control's key presses pass through handleKey first.
    void watchKeys(QWidget *control);
    // A button of the window: its key presses pass through handleKey, a click calls handler.
    // A command whose memory cannot be had (std::bad_alloc) is refused with a warning; the
    // window's handlers change the document only once their work is done, so it stays as it
    // was.
    template <class Window>
    void wire(QPushButton *button, void (Window::*handler)())
    {
        watchKeys(button);
        auto *window = static_cast<Window *>(this);
        connect(button, &QPushButton::clicked, window, [this, window, handler] {
            runRefusingWithoutMemory([&] { (window->*handler)(); });
        });
    }
    // Runs work; a std::bad_alloc out of it is told as the refusal of a command without
    // memory.
    template <class Work>
    void runRefusingWithoutMemory(Work &&work)
    {
        try {
            work();
        } catch (const std::bad_alloc &) {
            warnOutOfMemory();
        }
    }
    void warnOutOfMemory();
    bool handleKeyRefusingWithoutMemory(QObject *watched, QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    DocumentState &m_st;
    Platform m_pf;

private:
    int m_placementSlot;
    SaveQuestion m_saveQuestion;
};
