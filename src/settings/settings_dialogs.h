#pragma once

#include <array>
#include <string>
#include <utility>

#include <QDialog>

#include "ui/working_window.h"
#include "core/document_state.h"
#include "platform/services.h"

class ByteLineEdit;
class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

// The frame the file-history dialog and the three settings dialogs share: a panel across
// the top with ｷｬﾝｾﾙ and 保存(&S). Every opening fills the controls from the settings anew,
// so a cancelled change never shows up again. ｷｬﾝｾﾙ closes without a change; Esc does the
// same after the return question when confirmations are asked for; 保存 saves through Save.
class SettingsDialog : public QDialog, public MenuDialog {
    Q_OBJECT
public:
    QFrame *Panel1 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnSave = nullptr;

    QDialog &dialog() override { return *this; }
    // Fills the controls from the settings and shows the dialog modally; true when saved.
    bool FormDisp() override;

    void BtnCancelClick();
    void BtnSaveClick();
    // Esc; Enter on a button presses it, Enter in the count or width field saves. True when
    // the key was used.
    bool FormKeyDown(QObject *watched, QKeyEvent *event);

protected:
    SettingsDialog(DocumentState &st, Platform &pf, const char *caption, QWidget *parent);

    // The settings into the controls.
    virtual void fill() = 0;
    // The controls into the settings; false keeps the dialog open, nothing changed.
    virtual bool save() = 0;
    // The control that has the focus when the dialog opens.
    virtual QWidget *firstControl() = 0;

    QCheckBox *addCheck(const char *name, const char *label, QRect rect);
    // Every field and check box carries the dialog's keys.
    void watch(QWidget *w);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    DocumentState &m_st;
    Platform m_pf;
};

// The window-position dialog: which windows open where they were last closed.
class WindowPositionDialog : public SettingsDialog {
    Q_OBJECT
public:
    static constexpr int kBoxes = 7;
    WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // The check boxes in the order of the dialog, each with its window number.
    std::array<std::pair<QCheckBox *, int>, kBoxes> CheckPos{};

protected:
    void fill() override;
    bool save() override;
    QWidget *firstControl() override;
};

// The file-history dialog: how many entries the history keeps (0 clears it). A count that is
// not a number 0 to 9 is ignored without a message; the dialog closes either way.
class HistorySettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    ByteLineEdit *Edit1 = nullptr;

protected:
    void fill() override;
    bool save() override;
    QWidget *firstControl() override;
};

// The grid display dialog: grid display on or off, remembered widths, saving widths at the
// end, and the default column width 16 to 256.
class GridSettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 16;
    static constexpr int kMaxWidth = 256;
    GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QCheckBox *CheckGridDisp = nullptr;
    QCheckBox *CheckGridResum = nullptr;
    QCheckBox *CheckGridWidthSave = nullptr;
    QLabel *Label1 = nullptr;
    ByteLineEdit *Edit1 = nullptr;

protected:
    void fill() override;
    bool save() override;
    QWidget *firstControl() override;
};

// The miscellaneous dialog: whether Esc and the end of the program ask first.
class OptionsDialog : public SettingsDialog {
    Q_OBJECT
public:
    OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QCheckBox *CheckCloseDialogDisp = nullptr;

protected:
    void fill() override;
    bool save() override;
    QWidget *firstControl() override;
};
