#pragma once

#include <array>
#include <string>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/work_dialog.h"
#include "ui/working_window.h"

class ByteLineEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

// The new-file window: up to 64 item names become the header line of a new file, which is
// written at once and becomes the document. The main window prepares it through
// CreateWindow and reads CreateSaved and Changed afterwards.
class NewFileWindow : public WorkDialog, public CreateWindow {
    Q_OBJECT
public:
    static constexpr int kSlots = DocumentState::kRecordSlots;

    NewFileWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QLabel *Label90 = nullptr;
    QPushButton *Button1 = nullptr; // ｷｬﾝｾﾙ
    QPushButton *Button2 = nullptr; // 保存(&S)

    ByteLineEdit *edit(int k) const;
    QLabel *label(int k) const;

    // CreateWindow.
    QDialog &dialog() override { return *this; }
    void setModeLabel(const char *utf8) override;
    void TitleKoumokuSet() override;
    void EditKoumokuSet() override;

    void BtnSaveClick();
    void BtnCancelClick();
    // The keys of the fields and buttons; true when the key was used.
    bool FormKeyDown(QKeyEvent *event) override;

private:
    // The path the file goes to, after the dialog and the extension question; empty when
    // the user stepped back.
    std::string choosePath();

    QScrollArea *m_scroll = nullptr;
    std::array<QLabel *, kSlots + 1> m_labels{};
    std::array<ByteLineEdit *, kSlots + 1> m_edits{};
};
