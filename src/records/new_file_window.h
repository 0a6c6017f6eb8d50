#pragma once

#include <optional>
#include <string>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class FieldSheet;
class QKeyEvent;
class QPushButton;

// The new-file window: up to 64 item names become the header line of a new file, which is
// written at once and becomes the document. The main window takes the file written from
// run().
//
// Reads confirmClosing (Esc). Its placement slot is kWinCreate.
struct NewFile {
    std::string path;
    // The header line, the file's only line.
    std::string header;
};

class NewFileWindow : public ModalWindow {
    Q_OBJECT
public:
    NewFileWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // Opens the window with every name empty and returns once it has closed: the file
    // written, nothing when none was.
    std::optional<NewFile> run();

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // The titles 項目01 .. 項目64.
    void fillTitles();
    // Every name empty, the first one focused at the top of the sheet.
    void clearNames();
    // The path the file goes to, after the dialog and the extension question; empty when
    // the user stepped back.
    std::string choosePath();

    void save();
    void cancel();

    FieldSheet *m_sheet = nullptr;
    QPushButton *m_btnCancel = nullptr; // Button1
    QPushButton *m_btnSave = nullptr;   // Button2
    std::optional<NewFile> m_written;
};
