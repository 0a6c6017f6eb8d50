#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/document.h"
#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class FieldSheet;
class QKeyEvent;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QWidget;
class ZoomWindow;

// The record window: one line of the document as a form of up to 64 labelled fields, with
// the header's items as the titles. It steps through the lines, switches from viewing to
// editing, hands each edited record to its write handler as one line of the document and
// opens the zoom window on one field.
//
// Reads the lines (the header and the line shown) and the file name (the caption) of the document
// handed to run(), and of DocumentState recordFieldCount and recordValues (what the fields were
// filled from) and confirmClosing (Esc). Writes recordLineRefused, recordLabels, recordValues and
// recordFieldCount (filled from the header and the line). Its placement slot is kWinRecord.
class RecordWindow : public ModalWindow {
    Q_OBJECT
public:
    enum class Mode { View, Edit };

    RecordWindow(DocumentState &st, Platform &pf, ZoomWindow &zoom, QWidget *parent = nullptr);

    // Shows line row of document in the mode given and returns once the window has closed; the
    // caller placed it first and catches up with the document afterwards. False, with
    // recordLineRefused set and nothing shown, when the header or the line fails the line check.
    // The window opens with the focus on 後項 in view mode; in edit mode on the field of item
    // focusItem (from 1; field 01 when the line has no such item), scrolled into view.
    bool run(const Document &document, int row, Mode mode, int focusItem = 1);

    // True while the line shown is one that failed the line check after a move: the fields
    // still show the former record, so a save is refused until a good line is shown.
    bool rejectedLineShown() const { return m_rejectedLine; }

    // The line shown when the window closed.
    int shownRow() const { return m_row; }

    // Takes each record saved, before the window moves on or closes: line row of the
    // document becomes line. One opening may save several records (はい to the question
    // before a move), and each is a change of its own. Throws std::bad_alloc, the document as
    // it was, when the change cannot be made; the window then tells the user and keeps the
    // fields as they were typed.
    void setWriteHandler(std::function<void(int row, const std::string &line)> handler)
    {
        m_written = std::move(handler);
    }

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;
    // A double click on a field zooms it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The close box asks first when fields were typed (mayCloseUnsaved).
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The titles from the header line; false when the header was refused.
    bool fillTitles();
    // The fields from the line shown; false when the line was refused, the former record
    // then staying in the fields.
    bool fillItems();
    void lockFields();
    // The slots of the record's items become writable; the ones beyond stay locked.
    void unlockRecordFields();
    void showUsedSlots();
    // The designed caption, the file and the current line number.
    void setPositionCaption();
    void moveTo(int row);
    // A move in edit mode keeps what was typed: with a field changed, asks whether to save
    // first (はい saves and moves, いいえ moves, ｷｬﾝｾﾙ stays).
    void stepTo(int row);
    // A field was changed in edit mode: before the window closes without its save (Esc,
    // ｷｬﾝｾﾙ, the close box) it asks whether to save (はい saves and closes the window, or keeps
    // it open when the save is refused; いいえ closes without saving; ｷｬﾝｾﾙ stays).
    bool workUnsaved() const;
    // The texts of the record's fields, items 1..recordFieldCount.
    std::vector<std::string> recordFields() const;
    // True when a field of the record differs from the item of the line it came from.
    bool fieldsEdited() const;
    bool editing() const;
    // The fields into the line shown, once they read back as the same items; false, with
    // the window kept open, when that was refused or declined.
    bool writeRecord();
    // The steps of writeRecord, each showing its own refusal or question. First the refusal
    // to save while a line refused by the line check is shown.
    void warnRejectedLine(int row);
    // True when no field holds an odd number of double quotes; otherwise the first such
    // field is refused and focused.
    bool quotesPaired(const std::vector<std::string> &fields);
    // Every field with a bare comma enclosed in double quotes, each after a question; false,
    // with the field focused, at the first いいえ.
    bool commasEnclosed(std::vector<std::string> &fields);
    void focusField(int k);
    void moveFocus(bool next);

    void cancel();
    void showPreviousLine();
    void showNextLine();
    void startEditing();
    void save();
    // The zoom window over this one, with the focused field's text (or, from a button, what
    // it showed last).
    void zoomFocusedField();
    // The fields end a fixed distance from the window's right edge, whatever its width.
    void fitFieldsToWidth();

    ZoomWindow &m_zoom;
    FieldSheet *m_sheet = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnPrev = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnEdit = nullptr;
    QPushButton *m_btnSave = nullptr;
    // The window's designed caption, the head of its position caption.
    std::string m_baseCaption;
    // The document handed to run() and its line shown, from run() and each move.
    const Document *m_document = nullptr;
    int m_row = 0;
    bool m_rejectedLine = false;
    // What takes the focus when the window is shown: a field or a button.
    QWidget *m_focusOnShow = nullptr;
    std::function<void(int row, const std::string &line)> m_written;
};
