#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "core/document_state.h"
#include "platform/services.h"

class ByteLineEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class ZoomWindow;

// The record window: one line of the document as a form of up to 64 labelled fields, with
// the header's items as the titles. It steps through the lines, switches from viewing to
// editing, writes the edited record back as one line of FileLines and opens the zoom window
// on one field. The main window prepares it with the operations below and shows it modally.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = DocumentState::kRecordSlots;

    RecordWindow(DocumentState &st, Platform &pf, ZoomWindow &zoom, QWidget *parent = nullptr);

    QLabel *Label90 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnPrev = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;

    // Slot k (1 .. 64): Labelk and Editk.
    ByteLineEdit *edit(int k) const;
    QLabel *label(int k) const;

    // The window's designed caption, the head of its position caption.
    std::string BaseCaption;

    void TitleKoumokuSet();
    void EditKoumokuSet();
    void EditBoxReadOnlyTrue();
    void EditBoxReadOnlyFalse();
    void DispKoumokuSet();
    // BaseCaption, the file and the current line number.
    void setPositionCaption();

    void BtnCancelClick();
    void BtnPrevClick();
    void BtnNextClick();
    void BtnEditClick();
    void BtnSaveClick();
    void MemoDispClick();
    void ResizeExecute();
    // The keys of the fields and buttons; true when the key was used.
    bool FormKeyDown(QKeyEvent *event);

    // True while CurrentRow names a line that failed the line check after a move: the fields
    // still show the former record, so a save is refused until a good line is shown.
    bool rejectedLineShown() const { return m_rejectedLine; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fillTitles();
    bool fillItems();
    void moveTo(int row);
    void moveFocus(bool next);

    DocumentState &m_st;
    Platform m_pf;
    ZoomWindow &m_zoom;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_sheet = nullptr;
    std::array<QLabel *, kSlots + 1> m_labels{};
    std::array<ByteLineEdit *, kSlots + 1> m_edits{};
    bool m_rejectedLine = false;
};
