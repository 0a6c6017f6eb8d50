#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "app/working_window.h"
#include "core/document_state.h"
#include "platform/services.h"

class ByteLineEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

// The new-file window: up to 64 item names become the header line of a new file, which is
// written at once and becomes the document. The main window prepares it through
// CreateWindow and reads CreateSaved and Changed afterwards.
class TForm7 : public QDialog, public CreateWindow {
    Q_OBJECT
public:
    static constexpr int kSlots = DocumentState::kRecordSlots;

    TForm7(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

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
    bool FormKeyDown(QKeyEvent *event);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The path the file goes to, after the dialog and the extension question; empty when
    // the user stepped back.
    std::string choosePath();

    DocumentState &m_st;
    Platform m_pf;
    QScrollArea *m_scroll = nullptr;
    std::array<QLabel *, kSlots + 1> m_labels{};
    std::array<ByteLineEdit *, kSlots + 1> m_edits{};
};
