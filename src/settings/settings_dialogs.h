#pragma once

#include <array>
#include <utility>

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
// same after the return question when confirmations are asked for; 保存 saves through
// storeControls. All four open centred.
class SettingsDialog : public ModalWindow {
    Q_OBJECT
public:
    // Fills the controls from the settings and shows the dialog modally; true when saved.
    bool run();

protected:
    SettingsDialog(DocumentState &st, Platform &pf, const char *caption, QWidget *parent);

    QCheckBox *addCheck(const char *name, const char *label, QRect rect);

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

// The window-position dialog: which windows open where they were last closed.
class WindowPositionDialog : public SettingsDialog {
    Q_OBJECT
public:
    static constexpr int kBoxes = 7;
    WindowPositionDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // The window number that the check box at index (0 first, in the order of the dialog)
    // stands for.
    int windowOfBox(int index) const { return m_positionBoxes.at(index).second; }

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    // The check boxes in the order of the dialog, each with its window number.
    std::array<std::pair<QCheckBox *, int>, kBoxes> m_positionBoxes{};
};

// The file-history dialog: how many entries the history keeps (0 clears it). A count that is
// not a number 0 to 9 is ignored without a message; the dialog closes either way.
class HistorySettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    HistorySettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QLabel *m_countLabel = nullptr;
    QLabel *m_countRangeLabel = nullptr;
    ByteLineEdit *m_countEdit = nullptr;
};

// The grid display dialog: grid display on or off, remembered widths, saving widths at the
// end, and the default column width 16 to 256.
class GridSettingsDialog : public SettingsDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 16;
    static constexpr int kMaxWidth = 256;
    GridSettingsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QCheckBox *m_gridDisplayBox = nullptr;
    QCheckBox *m_resumeWidthsBox = nullptr;
    QCheckBox *m_saveWidthsBox = nullptr;
    QLabel *m_widthLabel = nullptr;
    ByteLineEdit *m_widthEdit = nullptr;
};

// The miscellaneous dialog: whether Esc and the end of the program ask first.
class OptionsDialog : public SettingsDialog {
    Q_OBJECT
public:
    OptionsDialog(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

private:
    void fill() override;
    bool storeControls() override;
    QWidget *firstControl() override;

    QCheckBox *m_confirmBox = nullptr;
};
