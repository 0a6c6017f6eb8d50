#pragma once

#include "core/line_order.h"

#include "core/document_state.h"
#include "core/text_lines.h"
#include "platform/services.h"
#include "restructure/work_list_window.h"

class QKeyEvent;
class QObject;
class QPushButton;

// The line order editor: every line of the document, the header included, in a list of its
// own, where lines are moved, cut, copied, pasted, added empty and deleted, one at a time or
// as a block of selected lines (Shift+click, Shift+arrows). The document changes only when
// the list is saved, and then all at once. The entries are the window's copy of the
// document, one per line: a TextLines that shares the document's bytes, so that the opening
// copies only the views and the list decodes only the rows it draws. The line the window's
// single-line commands work on (add, save, cancel) is the focused one.
//
// Reads the document's lines handed to run() (copied at the opening); the row it runs on is the
// line selected first, and the bound of a cancel. A save returns the list as the new lines with the
// selected entry (-1 with none) as the current line; ｷｬﾝｾﾙ returns no change, with the selected
// entry as the current line when that lies at or above the row; Esc returns no change and the row.
// Its placement slot is kWinLineOrder.
class LineOrderWindow : public WorkListWindow {
    Q_OBJECT
public:
    LineOrderWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);
    ~LineOrderWindow() override;

    DocumentEdit run(const TextLines &lines, int row) override;
    void refillList();

    // The lines last cut or copied, in their order. They stay between openings, but a paste
    // needs a cut or a copy in the same opening.
    const TextLines &lineBuffer() const { return m_lineBuffer; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The list's lines, in their order.
    const TextLines &entries() const { return m_lines; }

    void save();
    void cancel();
    void cutLine();
    void copyLine();
    void pasteBefore();
    void pasteAfter();
    void addLineBefore();
    void addLineAfter();
    void moveUp() override;
    void moveDown() override;
    void deleteSelected() override;

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    // The list differs from the document: Esc asks whether to save it (はい saves, which closes
    // the window; いいえ closes without saving; ｷｬﾝｾﾙ stays).
    bool workUnsaved() const;
    void enablePaste(bool on);
    // The selected block of lines (first = last = -1 with none) and the focused line.
    LineBlock selectedBlock() const;
    int focusedLine() const;
    // Which line of a selected block taller than the list's view is kept in sight: the end
    // that leads a move, or the focused line.
    enum class BlockSight { Focused, First, Last };
    // Selects the block, the focused line moved by the same places as the block, and scrolls
    // the whole block into sight, or when it does not fit, the line that sight names.
    void selectBlock(LineBlock block, int focused, BlockSight sight);
    // Runs a block operation on the selection and selects what it leaves; the focus keeps
    // its place within a block that moved, and goes to the one line a removal leaves.
    template <class Op>
    bool onBlock(Op op, BlockSight sight = BlockSight::Focused);

    QPushButton *m_cut = nullptr, *m_copy = nullptr, *m_delete = nullptr, *m_pasteBefore = nullptr,
                *m_pasteAfter = nullptr, *m_addBefore = nullptr, *m_addAfter = nullptr;
    TextLines m_lines;
    DocumentEdit m_result;
    TextLines m_lineBuffer;
};
