#pragma once

#include <array>
#include <optional>

#include "core/document_state.h"
#include "core/line_sort.h"
#include "platform/services.h"
#include "ui/modal_window.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// The sort window: up to three keys, each an item of the header line ("01 : 顧客番号"),
// ascending or descending, compared as text or as numbers, and whether line 0 holds the item
// names (it keeps its place) or is a line like the others. 並替 sorts the document's lines
// (core/line_sort.h) and closes; ｷｬﾝｾﾙ and Esc close without a change. The choices stay for
// the next opening while the header has as many items.
//
// Reads the header line of the lines handed to run(). 並替 returns the request the controls hold,
// which the main window sorts the document by; the window changes nothing. Its placement slot is
// kWinSort.
class SortWindow : public ModalWindow {
    Q_OBJECT
public:
    static constexpr int kKeys = 3;

    SortWindow(DocumentState &st, Platform &pf, QWidget *parent = nullptr);

    // Fills the key lists from the header line of lines and shows the window modally. The request
    // when 並替 closed it; nothing for ｷｬﾝｾﾙ, Esc or a header without items.
    std::optional<SortRequest> run(const TextLines &lines);

    void sort();
    void cancel();

    // The request the controls hold now.
    SortRequest request() const;

protected:
    bool handleKey(QObject *watched, QKeyEvent *event) override;

private:
    void fillKeys(const TextLines &lines);

    std::array<QComboBox *, kKeys> m_item{}, m_order{}, m_compare{};
    QCheckBox *m_noHeader = nullptr;
    QPushButton *m_sort = nullptr, *m_cancel = nullptr;
    int m_itemCount = -1; // items of the header line the lists were filled for
    std::optional<SortRequest> m_result;
};
