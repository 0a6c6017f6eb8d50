#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_window.h"
#include "ui/working_window.h"

class QKeyEvent;
class QPushButton;

// The line order editor: every line of the document, the header included, in a list of its
// own, where lines are moved, cut, copied, pasted, added empty and deleted. The document
// changes only when the list is saved, and then all at once. WorkList is the window's copy of
// the document, one entry per line.
class LineOrderWindow : public WorkListWindow, public WorkingWindow {
    Q_OBJECT
public:
    LineOrderWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~LineOrderWindow() override;

    QDialog &dialog() override { return *this; }
    void FormDisp() override;
    void ListBoxDisp();

    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnCut = nullptr, *BtnCopy = nullptr, *BtnDelete = nullptr,
                *BtnPrevPaste = nullptr, *BtnNextPaste = nullptr, *BtnPrevAdd = nullptr,
                *BtnNextAdd = nullptr;

    // The line last cut or copied. It stays between openings, but a paste needs a cut or a
    // copy in the same opening.
    std::string LineBuffer;
    int LineCount() const { return static_cast<int>(WorkList.size()); }

    void BtnSaveClick();
    void BtnCancelClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnCutClick();
    void BtnCopyClick();
    void BtnDeleteClick();
    void BtnPrevPasteClick();
    void BtnNextPasteClick();
    void BtnPrevAddClick();
    void BtnNextAddClick();
    // The window's keys; true when the key was used.
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void enablePaste(bool on);
};
