#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class ByteLineEdit;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

// The frame the file-history dialog and the three settings dialogs share: a panel across
// the top with ｷｬﾝｾﾙ and 保存(&S). Every opening fills the controls from the settings anew,
// so a cancelled change never shows up again. ｷｬﾝｾﾙ closes without a change; Esc does the
// same after the return question when confirmClosing is set (the one field the frame itself
// reads); 保存 saves through storeControls. All four open centred, so no placement record
// is read or written. The fields each dialog reads and writes are named at its class.
class SettingsDialog : public ModalWindow {
    Q_OBJECT
public:
    // Fills the controls from the settings and shows the dialog modally; true when saved.
    bool run();

protected:
    SettingsDialog(DocumentState &st, Platform &pf, const char *caption, QWidget *parent);

    // The controls of the dialogs, in the dialogs' font. A check box and a number field pass
    // their key presses through handleKey.
    QCheckBox *addCheck(const char *name, const char *label, QRect rect);
    // A label whose font shrinks, where the desktop's font is wider than the one it was
    // drawn for, until its whole text fits its designed place.
    QLabel *addLabel(const char *name, const char *text, QRect rect);
    // The number field (Edit1) of at most maxBytes, named for a screen reader by its label.
    ByteLineEdit *addNumberEdit(QRect rect, int maxBytes, QLabel *label);

    // Esc; Enter on a button presses it, Enter in the count or width field saves, Enter on a
    // check box does nothing. True when the key was used.
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // The settings into the controls.
    virtual void fill() = 0;
    // The controls into the settings; false keeps the dialog open, nothing changed.
    virtual bool storeControls() = 0;
    // The control that has the focus when the dialog opens.
    virtual QWidget *firstControl() = 0;

    // ｷｬﾝｾﾙ: closed without a change.
    void cancel();
    // 保存: closed when the controls could be stored.
    void save();

    QFrame *m_panel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
