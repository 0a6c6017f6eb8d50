#include "navigation/recent_combo.h"

#include "platform/codec.h"
#include "ui/byte_line_edit.h"
#include "ui/combo_accessible.h"

RecentCombo::RecentCombo(int maxBytes, QWidget *parent) : QComboBox(parent)
{
    nameComboByLabel(staticMetaObject.className());
    setEditable(true);
    m_edit = new ByteLineEdit(this);
    m_edit->setMaxBytes(maxBytes);
    setLineEdit(m_edit);
    // The list is the history and nothing else: Enter adds no entry, and no completion
    // from the list changes what the user types (it would fold the letter case).
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
}

void RecentCombo::setEntryName(const QString &name)
{
    setAccessibleName(name);
    m_edit->setAccessibleName(name);
}

void RecentCombo::setRecent(const Recent &recent)
{
    m_recent = recent;
    clear();
    for (int k = 1; k <= DocumentState::kFindHistory; ++k)
        addItem(cp932::decode(recent[k]));
    m_edit->setBytes(recent[1]);
}

std::string RecentCombo::bytes() const
{
    // A text that shows one of the list's entries is that entry, byte for byte, even where
    // CP932 holds its characters twice.
    const QString shown = m_edit->text();
    for (int k = 1; k <= DocumentState::kFindHistory; ++k) {
        if (shown == itemText(k - 1))
            return m_recent[k];
    }
    return m_edit->bytes();
}
