#pragma once

#include "core/document_state.h"
#include "platform/services.h"
#include "restructure/work_list_window.h"

class QPushButton;

// The quote conversion window: shows the document's lines and encloses every item of every
// line in double quotes, or frees every item of them. A single refusal changes nothing.
// The entries are the lines shown, a copy of the document taken at the opening.
//
// Reads the document's lines handed to run(). A conversion returns the converted lines, with the
// line current at the opening; ｷｬﾝｾﾙ, Esc and a refusal return no change. Its placement slot is
// kWinConvert.
class QuoteWindow : public WorkListWindow {
    Q_OBJECT
public:
    QuoteWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    DocumentEdit run(const TextLines &lines, int row) override;
    void refillList();

    void cancel();
    // Every item of every line in double quotes, or freed of them, and the window closes.
    void addQuotesAndSave();
    void removeQuotesAndSave();

private:
    void convert(bool add);

    QPushButton *m_addQuotes = nullptr, *m_removeQuotes = nullptr;
    DocumentEdit m_result;
};
