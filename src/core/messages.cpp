#include "core/messages.h"

#include <cstdio>
#include <cstdlib>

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
    const std::optional<MsgAnswer> answer = onlyAnswer(buttons);
    if (!answer) {
        // A question held for later would be answered before the user saw it: the work that
        // asked it is not work for another thread, whatever the build type.
        std::fprintf(stderr, "DeferredMessages: a question cannot be held for later: %s\n",
                     text.c_str());
        std::abort();
    }
    m_reports.push_back({kind, text, buttons});
    return *answer;
}

void DeferredMessages::replayTo(Messages &to) const
{
    for (const Report &r : m_reports)
        to.show(r.kind, r.text, r.buttons);
}
