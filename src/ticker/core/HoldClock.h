#pragma once

#include <cstdint>

#include "TickSource.h"

// How long a line has been standing still, summed from tick-count readings so
// that the hold time does not depend on how often the frame timer fires.
class HoldClock {
public:
    // Stops the clock and forgets the time summed so far.
    void Reset() {
        running_ = false;
        elapsed_ = 0;
    }
    // Reads the tick count: the first reading after a reset only starts the
    // clock, each later one adds the time since the previous reading. Returns
    // the milliseconds summed so far.
    std::uint32_t Run(TickSource& ticks);
    std::uint32_t Elapsed() const { return elapsed_; }
    bool Running() const { return running_; }

private:
    bool running_ = false;
    std::uint32_t last_ = 0;
    std::uint32_t elapsed_ = 0;
};
