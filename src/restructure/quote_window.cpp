#include "restructure/quote_window.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/quote_convert.h"
#include "restructure/work_lines_model.h"
#include "ui/placement.h"
#include "ui/window_common.h"

namespace {

const char *const kCaption = "Varno (型式変換)";

QPushButton *makeButton(QWidget *parent, const char *name, const char *text, int left, int top,
                        int width)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    // Enter has no action in this window; no button takes it as a default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

TForm10::TForm10(DocumentState &st, Platform &pf, QWidget *parent)
    : QDialog(parent), m_st(st), m_pf(pf)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(uiFont(13));
    resize(604, 420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(50);
    // The place 0,0 stays empty.
    BtnCancel = makeButton(panel, "BtnCancel", "ｷｬﾝｾﾙ", 0, 25, 100);
    BtnQuatationAddSave =
        makeButton(panel, "BtnQuatationAddSave", "\" (二重引用符)を追加保存(&A)", 100, 0, 250);
    BtnQuatationDelSave =
        makeButton(panel, "BtnQuatationDelSave", "\" (二重引用符)を削除保存(&D)", 100, 25, 250);
    layout->addWidget(panel);

    m_model = new WorkLinesModel(this);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setModel(m_model);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setFont(uiFont(13));
    const QFontMetrics fm(ListBox1->font());
    m_model->setLineWidth(std::max(fm.horizontalAdvance(QString(128, QChar(0x3042))),
                                   fm.horizontalAdvance(QString(255, QLatin1Char('M')))));
    layout->addWidget(ListBox1, 1);

    for (QWidget *w : {static_cast<QWidget *>(BtnCancel), static_cast<QWidget *>(BtnQuatationAddSave),
                       static_cast<QWidget *>(BtnQuatationDelSave), static_cast<QWidget *>(ListBox1)})
        w->installEventFilter(this);
    setTabOrder(BtnQuatationAddSave, BtnQuatationDelSave);
    setTabOrder(BtnQuatationDelSave, BtnCancel);
    setTabOrder(BtnCancel, ListBox1);

    connect(BtnCancel, &QPushButton::clicked, this, &TForm10::BtnCancelClick);
    connect(BtnQuatationAddSave, &QPushButton::clicked, this, &TForm10::BtnQuatationAddSaveClick);
    connect(BtnQuatationDelSave, &QPushButton::clicked, this, &TForm10::BtnQuatationDelSaveClick);
}

void TForm10::ListBoxDisp()
{
    // WorkList is the list's model: a copy of the document as it stands now.
    m_model->setLines(m_st.FileLines);
}

void TForm10::FormDisp()
{
    m_openedRow = m_st.CurrentRow;
    ListBoxDisp();
    if (m_model->rowCount() > 0) {
        const QModelIndex first = m_model->index(0);
        ListBox1->setCurrentIndex(first);
        ListBox1->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        ListBox1->scrollToTop();
    }
    BtnQuatationAddSave->setFocus(Qt::OtherFocusReason);
    m_pf.modal.exec(*this);
    // The copy is for the showing only.
    m_model->clear();
}

void TForm10::convert(bool add)
{
    std::vector<std::string> converted;
    if (convertQuotes(m_st.FileLines, add ? QuoteMode::Add : QuoteMode::Remove, converted,
                      m_pf.messages)) {
        m_st.FileLines = std::move(converted);
        m_st.CurrentRow = m_openedRow;
        m_st.Changed = 1;
        accept();
        return;
    }
    reject();
}

void TForm10::BtnQuatationAddSaveClick()
{
    convert(true);
}

void TForm10::BtnQuatationDelSaveClick()
{
    convert(false);
}

void TForm10::BtnCancelClick()
{
    m_st.CurrentRow = m_openedRow;
    reject();
}

bool TForm10::FormKeyDown(QKeyEvent *event)
{
    return commonWindowKey(*this, event, m_st, m_pf.messages);
}

bool TForm10::eventFilter(QObject *watched, QEvent *event)
{
    if (QKeyEvent *key = controlKeyPress(*this, watched, event); key && FormKeyDown(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm10::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void TForm10::done(int result)
{
    if (isVisible())
        recordPlacement(m_st, kWinConvert, *this);
    QDialog::done(result);
}
