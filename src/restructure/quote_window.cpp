#include "restructure/quote_window.h"

#include <utility>

#include <QListView>
#include <QPushButton>
#include <QRect>

#include "core/quote_convert.h"
#include "restructure/work_list_model.h"
#include "ui/line_list_view.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (型式変換)";

} // namespace

QuoteWindow::QuoteWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinConvert, "Form10", kCaption, 420, parent)
{
    // What the list holds, for a screen reader.
    m_list->setAccessibleName(QString::fromUtf8("変換する行"));
    // The place 0,0 stays empty.
    m_cancel = windowButton(m_panel, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                            QRect(0, 25, 100, 25));
    m_addQuotes = windowButton(m_panel, "BtnQuatationAddSave",
                               QString::fromUtf8("\" (二重引用符)を追加保存(&A)"),
                               QRect(100, 0, 250, 25));
    m_removeQuotes = windowButton(m_panel, "BtnQuatationDelSave",
                                  QString::fromUtf8("\" (二重引用符)を削除保存(&D)"),
                                  QRect(100, 25, 250, 25));

    wire(m_cancel, &QuoteWindow::cancel);
    wire(m_addQuotes, &QuoteWindow::addQuotesAndSave);
    wire(m_removeQuotes, &QuoteWindow::removeQuotesAndSave);
    setTabOrder(m_addQuotes, m_removeQuotes);
    setTabOrder(m_removeQuotes, m_cancel);
    setTabOrder(m_cancel, m_list);
}

void QuoteWindow::refillList()
{
    // The list is a view over the document as it stands now, sharing its bytes.
    m_model->showLines(documentLines());
}

DocumentEdit QuoteWindow::run(const TextLines &document, int row)
{
    setDocumentLines(document);
    m_result = DocumentEdit{};
    m_result.row = row;
    refillList();
    if (m_model->rowCount() > 0) {
        selectRow(*m_list, 0, RowSight::Keep);
        m_list->scrollToTop();
    }
    // The list has the focus, so that no single Enter converts the whole document.
    m_list->setFocus(Qt::OtherFocusReason);
    showModal();
    // The snapshot is for the showing only.
    m_model->showLines(TextLines{});
    return std::exchange(m_result, DocumentEdit{});
}

void QuoteWindow::convert(bool add)
{
    TextLines converted;
    if (convertQuotes(documentLines(), add ? QuoteMode::Add : QuoteMode::Remove, converted,
                      m_pf.messages)) {
        m_result.lines = std::move(converted);
        accept();
        return;
    }
    reject();
}

void QuoteWindow::addQuotesAndSave()
{
    convert(true);
}

void QuoteWindow::removeQuotesAndSave()
{
    convert(false);
}

void QuoteWindow::cancel()
{
    reject();
}
