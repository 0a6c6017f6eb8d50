#include "platform/services.h"

void shortWait(Clock &clock, std::int32_t ms)
{
    const std::int64_t start = clock.ticks();
    const std::int64_t end = start + ms;
    std::int64_t now = start;
    for (;;) {
        // Sleeps until a message comes or the wait is over, so the wait costs no processor.
        clock.waitForEvents(end - now + 1);
        now = clock.ticks();
        // A counter lower than at the start has wrapped around: stop rather than wait for ever.
        if (now > end || now < start)
            break;
    }
}
