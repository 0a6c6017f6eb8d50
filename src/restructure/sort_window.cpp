/*
 * Lets the user pick up to three sort keys from the items of a header line and hands the choice
 * back as a SortRequest. run() fills the key lists, shows the window modally and then moves out
 * m_result. sort() sets that result just before accept(), so every other way of closing returns
 * nothing. m_itemCount ties the calls together: fillKeys() sets it, and both the state of the sort
 * button and sort() itself depend on it.
 */
#include "restructure/sort_window.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>

#include "core/line_check.h"
#include "platform/codec.h"
#include "ui/choice_combo.h"
#include "ui/window_common.h"

namespace {

constexpr const char *kCaption = "Celdo (並替)";
constexpr const char *kNoKey = "(なし)";

// The window's designed client area; it keeps this size.
constexpr int kWidth = 460;
constexpr int kHeight = 200;
// Key k sits at 15 + 35 * k, which gives 15, 50 and 85; the header box follows at 15 + 35 * 3 + 2
// = 122, above the buttons at 200 - 40 = 160.
constexpr int kRowTop = 15;
constexpr int kRowStep = 35;

// The position of an entry carries its meaning: request() takes index 1 as descending in the order
// box and as numeric in the comparison box, so the entries must keep their order. The parent owns
// the box.
QComboBox *choiceBox(QWidget *parent, const QString &name, const QRect &geometry,
                     std::initializer_list<const char *> entries)
{
    auto *c = new ChoiceCombo(parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    for (const char *e : entries)
        c->addItem(QString::fromUtf8(e));
    return c;
}

} // namespace

SortWindow::SortWindow(DocumentState &st, Platform &pf, QWidget *parent)
    : ModalWindow(st, pf, kWinSort, parent)
{
    setObjectName(QStringLiteral("FormSort"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(kWidth, kHeight);

    // Created in the order of the tab chain: each key's item, order and comparison, then
    // the header box and the buttons.
    const char *labels[kKeys] = {"第１キー(&1)", "第２キー(&2)", "第３キー(&3)"};
    for (int k = 0; k < kKeys; ++k) {
        const int top = kRowTop + kRowStep * k;
        const QString n = QString::number(k + 1);
        auto *label = new QLabel(QString::fromUtf8(labels[k]), this);
        // The key's name, "第１キー", without its accelerator.
        const QString key = label->text().section(QLatin1Char('('), 0, 0);
        label->setObjectName(QStringLiteral("LabelKey") + n);
        label->setGeometry(15, top + 3, 85, 20);
        m_item[k] = new ChoiceCombo(this);
        m_item[k]->setObjectName(QStringLiteral("ComboKey") + n);
        m_item[k]->setGeometry(100, top, 180, 26);
        m_item[k]->setAccessibleName(label->text().remove(QLatin1Char('&')));
        m_item[k]->setMaxVisibleItems(16);
        // The buddy makes the label's accelerator move the focus to the item box.
        label->setBuddy(m_item[k]);
        m_order[k] = choiceBox(this, QStringLiteral("ComboOrder") + n, QRect(290, top, 75, 26),
                               {"昇順", "降順"});
        // A screen reader names each key's two boxes after the key they belong to.
        m_order[k]->setAccessibleName(key + QString::fromUtf8("の並び順"));
        m_compare[k] = choiceBox(this, QStringLiteral("ComboCompare") + n, QRect(375, top, 75, 26),
                                 {"文字", "数値"});
        m_compare[k]->setAccessibleName(key + QString::fromUtf8("の比べ方"));
        for (QWidget *c : {static_cast<QWidget *>(m_item[k]), static_cast<QWidget *>(m_order[k]),
                           static_cast<QWidget *>(m_compare[k])})
            watchKeys(c);
    }
    m_noHeader = new QCheckBox(QString::fromUtf8("先頭行も並べ替える（項目名の行がない）(&H)"),
                               this);
    m_noHeader->setObjectName(QStringLiteral("CheckNoHeader"));
    m_noHeader->setGeometry(15, kRowTop + kRowStep * kKeys + 2, 430, 25);
    watchKeys(m_noHeader);
    m_sort = windowButton(this, "BtnSort", QString::fromUtf8("並替(&S)"),
                          QRect(kWidth - 220, kHeight - 40, 100, 25));
    m_cancel = windowButton(this, "BtnCancel", QString::fromUtf8("ｷｬﾝｾﾙ"),
                            QRect(kWidth - 110, kHeight - 40, 100, 25));
    wire(m_sort, &SortWindow::sort);
    wire(m_cancel, &SortWindow::cancel);
}

void SortWindow::fillKeys(const TextLines &lines)
{
    const std::string_view header = lines.empty() ? std::string_view() : lines[0];
    const LineBounds bounds = scanLine(header);
    // No lines count as 0 items, whatever the scan of an empty header would report.
    const int items = lines.empty() ? 0 : bounds.items();
    // The same header shape keeps the last choices; another one starts from the first item.
    if (items == m_itemCount)
        return;
    // The count starts at -1, so the first call fills the lists even for a header with 0 items.
    m_itemCount = items;
    for (int k = 0; k < kKeys; ++k) {
        m_item[k]->clear();
        // Key 1 has no such entry and so cannot be switched off; request() relies on this
        // difference when it turns an index into an item number.
        if (k > 0)
            m_item[k]->addItem(QString::fromUtf8(kNoKey));
        for (int i = 0; i < items; ++i) {
            const QString name = cp932::decode(sortTextOf(bounds.item(header, i)));
            // The name is put in last, so a %1 or %2 inside it is not taken for a placeholder.
            // Numbers are 1-based and padded to two digits: i = 0 shows as 01.
            m_item[k]->addItem(
                QStringLiteral("%1 : %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(name));
        }
        m_item[k]->setCurrentIndex(0);
        m_order[k]->setCurrentIndex(0);
        m_compare[k]->setCurrentIndex(0);
    }
}

std::optional<SortRequest> SortWindow::run(const TextLines &lines)
{
    m_result.reset();
    fillKeys(lines);
    // Has to follow fillKeys(), which brings m_itemCount up to date.
    m_sort->setEnabled(m_itemCount > 0);
    m_item[0]->setFocus(Qt::OtherFocusReason);
    showModal();
    return std::exchange(m_result, std::nullopt);
}

SortRequest SortWindow::request() const
{
    SortRequest r;
    r.header = !m_noHeader->isChecked();
    for (int k = 0; k < kKeys; ++k) {
        // Keys 2 and 3 begin with the entry that is no key.
        const int item = m_item[k]->currentIndex() + (k == 0 ? 1 : 0);
        // Item numbers are 1-based. Index 0 gives item 1 for key 1 but 0, no key, for keys 2 and
        // 3, whose index 2 gives item 2. A skipped key leaves no gap: with key 2 unset, key 3
        // becomes the second in the request.
        if (item < 1)
            continue;
        r.keys.push_back(
            {item, m_order[k]->currentIndex() == 1,
             m_compare[k]->currentIndex() == 1 ? SortCompare::Number : SortCompare::Text});
    }
    return r;
}

void SortWindow::sort()
{
    // Enter reaches this through handleKey() without the button, so disabling the button alone
    // would not stop it.
    if (m_itemCount <= 0)
        return;
    m_result = request();
    accept();
}

void SortWindow::cancel()
{
    reject();
}

bool SortWindow::handleKey(QObject *watched, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on ｷｬﾝｾﾙ cancels; anywhere else in the window it sorts.
        if (watched == m_cancel)
            cancel();
        else
            sort();
        return true;
    default:
        return ModalWindow::handleKey(watched, event);
    }
}
