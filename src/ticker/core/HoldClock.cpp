#include "HoldClock.h"

#include <limits>

std::uint32_t HoldClock::Run(TickSource& ticks) {
    const std::uint32_t now = ticks.Milliseconds();
    if (running_) {
        // Unsigned difference: right across a wrap of the tick count. The sum
        // saturates instead of wrapping after 49 days on hold.
        const std::uint32_t step = now - last_;
        const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - elapsed_;
        elapsed_ += step < room ? step : room;
    }
    running_ = true;
    last_ = now;
    return elapsed_;
}
