#pragma once

#include <string>

#include <QString>

#include "core/document_state.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QPlainTextEdit;
class QPushButton;
class QRect;
class QWidget;

// The zoom window: one item's full text in a large font, wrapped, for reading. The record
// window fills it and shows it over itself; it keeps its text until the record window
// replaces it. Of DocumentState it reads confirmClosing only (Esc) and writes nothing; it
// opens over the record window, so no placement record is read or written.
class ZoomWindow : public ModalWindow {
    Q_OBJECT
public:
    ZoomWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // The one line the window shows.
    void setText(const QString &text);
    void setBytes(const std::string &bytes);
    QString text() const;

    // Shows the window modally at exactly these bounds (the record window's) and returns
    // once it has closed.
    void showOver(const QRect &bounds);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cancel();

    QWidget *m_panel = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};
