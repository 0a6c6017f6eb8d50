/*
 * Asks for a line number on top of AskDialog: fill() loads the history, and confirm() stores the
 * text in jumpText once it has converted and passed the range check.
 */
#include "navigation/jump_dialog.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/whole_number.h"
#include "navigation/recent_combo.h"

namespace {

const char *const kJumpRange = "   ジャンプの設定が範囲外です。           ";

} // namespace

JumpDialog::JumpDialog(DocumentState &st, Platform &pf, QWidget *parent)
    : AskDialog(st, pf,
                Layout{"Celdo (ｼﾞｬﾝﾌﾟ)", QSize(342, 103), "行番号", QRect(12, 15, 48, 20),
                       QRect(5, 40, 150, 18), QRect(80, 10, 115, 26), kMaxBytes, 220},
                parent)
{
    setObjectName(QStringLiteral("Form4"));
}

void JumpDialog::fill()
{
    entry().setRecent(m_st.jumpHistory);
    setLimitText(QStringLiteral("(0-9999)"));
}

void JumpDialog::confirm()
{
    const std::string text = entryText();
    const std::optional<std::int32_t> n = convertWholeNumber(
        text, entry().currentText().toStdString(), m_pf.messages);
    if (!n)
        return;
    // The five bytes allowed leave room for "10000", which is over 9999 and so gets the warning
    // while the dialog stays open.
    if (*n < 0 || *n > kLastLine) {
        m_pf.messages.show(MsgKind::Warning, kJumpRange, MsgButtons::Abort);
        return;
    }
    m_st.jumpText = text;
    accept();
}

void JumpDialog::cancel()
{
    m_st.jumpText.clear();
    reject();
}
