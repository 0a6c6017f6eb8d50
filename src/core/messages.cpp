#include "core/messages.h"

MsgAnswer HeldMessages::show(MsgKind kind, const std::string &text, MsgButtons buttons)
{
    m_reports.push_back({kind, text, buttons});
    switch (buttons) {
    case MsgButtons::Abort:
        return MsgAnswer::Abort;
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::Yes:
        return MsgAnswer::Yes;
    default:
        // A question is not for these: it is not asked, and nothing goes ahead on it.
        return MsgAnswer::Cancel;
    }
}

void HeldMessages::tellTo(Messages &to) const
{
    for (const Report &r : m_reports)
        to.show(r.kind, r.text, r.buttons);
}
