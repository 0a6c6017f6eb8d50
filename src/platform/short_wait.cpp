#include "platform/short_wait.h"

#include <algorithm>

namespace {

// User input stays held for the whole wait, and is handed on however the wait ends.
class InputHeld {
public:
    explicit InputHeld(EventPump &pump) : m_pump(pump) { m_pump.holdInput(); }
    ~InputHeld() { m_pump.releaseInput(); }
    InputHeld(const InputHeld &) = delete;
    InputHeld &operator=(const InputHeld &) = delete;

private:
    EventPump &m_pump;
};

} // namespace

void shortWait(EventPump &pump, std::int32_t ms)
{
    const InputHeld held(pump);
    const std::int64_t start = pump.ticks();
    const std::int64_t end = start + ms;
    const std::int64_t frameEnd = start + std::min(ms, kFrameMs);
    for (;;) {
        // The caption and the paints it waits for go out first; then the display takes them.
        pump.processEvents();
        const bool handedOver = pump.flushDisplay();
        const std::int64_t now = pump.ticks();
        // A counter lower than at the start has wrapped around: stop rather than wait for ever.
        if (now >= end || now < start)
            break;
        if (handedOver && now >= frameEnd)
            break;
        // Sleeps until a message comes or the frame (or, for a window not yet on the screen,
        // the whole wait) is over, so the wait costs no processor.
        pump.waitForEvents((handedOver ? frameEnd : end) - now);
    }
}
