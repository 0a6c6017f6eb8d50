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
// three most recent entries, OK and ｷｬﾝｾﾙ. Enter in the combo box is OK; Esc anywhere in the
// dialog is ｷｬﾝｾﾙ, never with a question, so confirmClosing is not read. Both open centred,
// so no placement record is read or written. The fields each dialog reads and writes are
// named at its class.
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

    // Enter and Esc; true when the key was used. Esc is ｷｬﾝｾﾙ on a control and on the
    // window itself, so it always empties the result. Enter on the window itself, with no
    // control focused, is left to the plain dialog, which presses nothing; Ctrl+[ is not
    // taken, as these dialogs keep their size.
    bool handleKey(QObject *watched, QKeyEvent *event) override;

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
