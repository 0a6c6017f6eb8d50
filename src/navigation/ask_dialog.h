#pragma once

#include <string>

#include <QDialog>

#include "ui/working_window.h"
#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class RecentCombo;

// The frame of the find and jump dialogs: two labels, an editable combo box holding the
// three most recent entries, OK and ｷｬﾝｾﾙ. Enter in the combo box is OK; Esc in the combo box
// or on a button is ｷｬﾝｾﾙ, never with a question.
class AskDialog : public QDialog, public MenuDialog {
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

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    RecentCombo *ComboBox1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    QDialog &dialog() override { return *this; }
    std::string entryText() const override;

    virtual void BtnOkClick() = 0;
    virtual void BtnCancelClick() = 0;
    // Enter and Esc; true when the key was used.
    bool FormKeyDown(QObject *watched, QKeyEvent *event);

protected:
    AskDialog(DocumentState &st, Platform &pf, const Layout &layout, QWidget *parent);
    // Shows the dialog modally with the combo box's text selected; true after OK.
    bool showModal();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    DocumentState &m_st;
    Platform m_pf;
};

// The find dialog. Its result is FindText only: the combo box's text on OK or Enter, empty on
// ｷｬﾝｾﾙ or Esc, untouched when the window is closed any other way.
class FindDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64;
    FindDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // Fills the combo box from FindHistory and shows the dialog modally.
    bool FormDisp() override;
    void BtnOkClick() override;
    void BtnCancelClick() override;
};

// The jump dialog. Its results are JumpText (the text of a good number on OK or Enter, empty
// on ｷｬﾝｾﾙ or Esc, untouched when closed any other way) and the combo box's text.
class JumpDialog : public AskDialog {
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 5;
    static constexpr int kLastLine = 9999;
    JumpDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // Fills the combo box from JumpHistory, sets Label2 and shows the dialog modally.
    bool FormDisp() override;
    // A number 0 to 9999 closes the dialog; any other text keeps it open after its message.
    void BtnOkClick() override;
    void BtnCancelClick() override;
};
