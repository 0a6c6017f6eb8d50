#pragma once

#include <cstdint>

#include "platform/services.h"

// The short wait before long work, so that the caption set for it is drawn first: processes
// pending window messages until the caption and the pending paints have been handed to the
// window system and one frame has passed. It never lasts longer than ms milliseconds, nor
// past a wrap of the tick counter. User input is held for the whole wait and handed on when it
// ends, so that a key or click made meanwhile runs after the work the wait comes before.
void shortWait(EventPump &pump, std::int32_t ms);
// One frame of the screen: the least a caption needs to be drawn once it is handed over.
inline constexpr std::int32_t kFrameMs = 16;
