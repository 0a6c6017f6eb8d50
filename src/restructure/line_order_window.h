#pragma once

#include <string>
#include <vector>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/work_dialog.h"
#include "ui/working_window.h"

class QFrame;
class QKeyEvent;
class QListView;
class QPushButton;
class WorkListModel;

// The line order editor: every line of the document, the header included, in a list of its
// own, where lines are moved, cut, copied, pasted, added empty and deleted. The document
// changes only when the list is saved, and then all at once.
class TForm3 : public WorkDialog, public WorkingWindow {
    Q_OBJECT
public:
    TForm3(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~TForm3() override;

    QDialog &dialog() override { return *this; }
    void FormDisp() override;
    void ListBoxDisp();

    QFrame *Panel1 = nullptr;
    QListView *ListBox1 = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr, *BtnUp = nullptr, *BtnDown = nullptr,
                *BtnCut = nullptr, *BtnCopy = nullptr, *BtnDelete = nullptr,
                *BtnPrevPaste = nullptr, *BtnNextPaste = nullptr, *BtnPrevAdd = nullptr,
                *BtnNextAdd = nullptr;

    // The window's copy of the document, one entry per line; the list is a view over it.
    std::vector<std::string> WorkList;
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
    int selected() const;
    void select(int row);
    void enablePaste(bool on);

    WorkListModel *m_model = nullptr;
};
