#include "platform/services.h"

void DelayTime(Clock &clock, std::int32_t ms)
{
    const std::int64_t start = clock.ticks();
    const std::int64_t end = start + ms;
    for (;;) {
        clock.processEvents();
        const std::int64_t now = clock.ticks();
        // A counter lower than at the start has wrapped around: stop rather than wait for ever.
        if (now > end || now < start)
            break;
    }
}
