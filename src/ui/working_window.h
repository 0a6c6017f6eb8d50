#pragma once

#include <string>

class QDialog;

// A working window that the main window opens through its one launch protocol: placed,
// prepared from the shared state by FormDisp, shown modally, and caught up with afterwards.
class WorkingWindow {
public:
    virtual ~WorkingWindow() = default;
    virtual QDialog &dialog() = 0;
    // Prepares the window from FileLines and CurrentRow, shows it modally, returns when closed.
    virtual void FormDisp() = 0;
};

// The new-file window: the create launch sets its mode label and fills it before showing it.
class CreateWindow {
public:
    virtual ~CreateWindow() = default;
    virtual QDialog &dialog() = 0;
    virtual void setModeLabel(const char *utf8) = 0;
    virtual void TitleKoumokuSet() = 0;
    virtual void EditKoumokuSet() = 0;
};

// A dialog of the main window's menus (find, jump, the file history and the settings): the
// main window centres it, then FormDisp fills it from the shared state, shows it modally and
// returns when it has closed; its results are in the shared state.
class MenuDialog {
public:
    virtual ~MenuDialog() = default;
    virtual QDialog &dialog() = 0;
    // True when the dialog was closed by saving (or its OK).
    virtual bool FormDisp() = 0;
    // The text of the dialog's entry field as it stands now (CP932 bytes); empty for a dialog
    // without one.
    virtual std::string entryText() const { return {}; }
};
