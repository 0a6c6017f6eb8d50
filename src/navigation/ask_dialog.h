#pragma once

#include <string>

#include <QRect>
#include <QSize>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class RecentCombo;

// The frame of the find and jump dialogs: two labels, an editable combo box holding the
// three most recent entries, OK and ｷｬﾝｾﾙ. Enter in the combo box is OK; Esc in the combo box
// or on a button is ｷｬﾝｾﾙ, never with a question. Both open centred.
class AskDialog : public ModalWindow {
    Q_OBJECT
public:
    struct Layout {
        const char *caption;
        QSize client;
        const char *label1;
        QRect label1Rect;
        QRect label2Rect;
        QRect comboRect;
        int maxBytes;
        int buttonLeft;
    };

    // Fills the combo box from its history and shows the dialog modally with the combo box's
    // text selected; true after OK.
    bool run();
    // The text of the combo box as it stands now (CP932 bytes).
    std::string entryText() const;

protected:
    AskDialog(DocumentState &st, Platform &pf, const Layout &layout, QWidget *parent);

    RecentCombo &entry() const { return *m_entry; }
    // The line under the combo box that says what may be entered.
    void setLimitText(const QString &text);

    // Enter and Esc; true when the key was used.
    bool handleKey(QObject *watched, QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The history into the combo box (and whatever else an opening shows anew).
    virtual void fill() = 0;
    // OK: the dialog's result from the combo box, closing when it is good.
    virtual void confirm() = 0;
    // ｷｬﾝｾﾙ: an empty result, closed.
    virtual void cancel() = 0;

    QLabel *m_entryLabel = nullptr;
    QLabel *m_limitLabel = nullptr;
    RecentCombo *m_entry = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// The find dialog. Its result is FindText only: the combo box's text on OK or Enter, empty on
// ｷｬﾝｾﾙ or Esc, untouched when the window is closed any other way.
class FindDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64;
    FindDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    // The combo box from FindHistory.
    void fill() override;
    void confirm() override;
    void cancel() override;
};

// The jump dialog. Its results are JumpText (the text of a good number on OK or Enter, empty
// on ｷｬﾝｾﾙ or Esc, untouched when closed any other way) and the combo box's text.
class JumpDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 5;
    static constexpr int kLastLine = 9999;
    JumpDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    // The combo box from JumpHistory, and the range under it.
    void fill() override;
    // A number 0 to 9999 closes the dialog; any other text keeps it open after its message.
    void confirm() override;
    void cancel() override;
};
