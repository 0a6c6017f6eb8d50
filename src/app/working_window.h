#pragma once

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
