#include "core/messages.h"

std::optional<MsgAnswer> onlyAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Abort:
        return MsgAnswer::Abort;
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::Yes:
        return MsgAnswer::Yes;
    case MsgButtons::YesNo:
    case MsgButtons::YesAbort:
    case MsgButtons::YesNoDefaultNo:
    case MsgButtons::YesNoCancel:
        break;
    }
    return std::nullopt;
}

MsgAnswer DeferredMessages::show(MsgKind kind, const std::string &text, MsgButtons buttons)
{
    m_reports.push_back({kind, text, buttons});
    // A question is not for these: it is not asked, and nothing goes ahead on it.
    return onlyAnswer(buttons).value_or(MsgAnswer::Cancel);
}

void DeferredMessages::replayTo(Messages &to) const
{
    for (const Report &r : m_reports)
        to.show(r.kind, r.text, r.buttons);
}
