#pragma once

#include <string>

#include <QDialog>
#include <QString>

#include "core/document_state.h"
#include "platform/services.h"

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The zoom window: one item's full text in a large font, wrapped, for reading. The record
// window fills it, places it over itself and shows it modally; it changes nothing outside
// itself and keeps its text until the record window replaces it.
class ZoomWindow : public QDialog {
    Q_OBJECT
public:
    ZoomWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // The one line the window shows.
    void setText(const QString &text);
    void setBytes(const std::string &bytes);
    QString text() const;

    void BtnCancelClick();
    // Esc (with the return question when asked for) and Ctrl+[; true when the key was used.
    bool FormKeyDown(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DocumentState &m_st;
    Platform m_pf;
};
