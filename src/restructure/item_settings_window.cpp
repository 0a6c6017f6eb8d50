#include "restructure/item_settings_window.h"

#include <utility>

#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QRect>

#include "core/item_order.h"
#include "restructure/work_list_model.h"
#include "ui/texts.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Celdo (項目設定)";

} // namespace

ItemSettingsWindow::ItemSettingsWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : WorkListWindow(st, pf, kWinItemSet, "Form8", kCaption, 420, parent)
{
    // What the list holds, for a screen reader.
    m_list->setAccessibleName(QString::fromUtf8("並べ替える項目"));
    addSaveCancelUpDown(&ItemSettingsWindow::save, &ItemSettingsWindow::cancel);
    m_addEmpty = windowButton(m_panel, "BtnAdd", QString::fromUtf8("追加保存(&N)"),
                              QRect(200, 0, 100, 25));
    m_delete = windowButton(m_panel, "BtnDelete", QString::fromUtf8("削除(&D)"),
                            QRect(200, 24, 100, 25));
    m_addQuotedOne = windowButton(m_panel, "BtnSpecial", QString::fromUtf8("特殊保存(&A)"),
                                  QRect(300, 0, 100, 25));

    wire(m_addEmpty, &ItemSettingsWindow::addEmptyItemAndSave);
    wire(m_delete, &ItemSettingsWindow::deleteSelected);
    wire(m_addQuotedOne, &ItemSettingsWindow::addQuotedOneAndSave);
    setSaveQuestion({kSaveQuestion, [this] { save(); }, [this] { return workUnsaved(); }});
}

ItemSettingsWindow::~ItemSettingsWindow() = default;

void ItemSettingsWindow::refillList()
{
    m_model->reload();
    select(0);
}

DocumentEdit ItemSettingsWindow::run(const TextLines &document, int row)
{
    setDocumentLines(document);
    m_entries.clear();
    m_listedItems = 0;
    m_result = DocumentEdit{};
    m_result.row = row;
    DocumentEdit unchanged = m_result;
    // With no line selected (a document of no lines) there are no items to list.
    if (row < 0 || static_cast<std::size_t>(row) >= documentLines().size()) {
        m_model->reload();
        m_pf.messages.show(MsgKind::Information, kSelectLine, MsgButtons::Ok);
        return unchanged;
    }
    if (!itemEntriesOf(documentLines()[static_cast<std::size_t>(row)], row, m_pf.messages,
                       m_entries)) {
        m_model->reload();
        return unchanged;
    }
    m_listedItems = entryCount();
    refillList();
    m_list->setFocus(Qt::OtherFocusReason);
    showModal();
    return std::exchange(m_result, DocumentEdit{});
}

void ItemSettingsWindow::save()
{
    // Saved or refused, the window closes; a refusal leaves every line as it was.
    if (itemOrderSave(m_entries, m_listedItems, documentLines(), m_st.lineEnds, m_result,
                      m_pf.messages))
        accept();
    else
        reject();
}

void ItemSettingsWindow::cancel()
{
    reject();
}

void ItemSettingsWindow::addEmptyItemAndSave()
{
    if (firstItemSave(entryCount(), FirstItem::Empty, documentLines(), m_st.lineEnds, m_result,
                      m_pf.messages))
        accept();
    else
        reject();
}

void ItemSettingsWindow::addQuotedOneAndSave()
{
    if (firstItemSave(entryCount(), FirstItem::QuotedOne, documentLines(), m_st.lineEnds, m_result,
                      m_pf.messages))
        accept();
    else
        reject();
}

bool ItemSettingsWindow::workUnsaved() const
{
    return !entriesAsListed(m_entries, m_listedItems);
}

bool ItemSettingsWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    // Esc leaves the document and the current line as they are, after the return question when
    // confirmClosing is set and the save question when items were moved or deleted.
    if (WorkListWindow::handleKey(watched, event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Wherever the focus stands, Enter asks to save; Space presses a focused button.
        askToSave();
        return true;
    default:
        break;
    }
    return false;
}
