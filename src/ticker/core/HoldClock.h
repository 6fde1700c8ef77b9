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
    // Takes the first reading ahead, as if made at tick count `at`: readings
    // before it add nothing, later ones count from it.
    void StartAt(std::uint32_t at);
    std::uint32_t Elapsed() const { return elapsed_; }
    // What Run would return at tick count `now`, without reading or changing
    // anything (0 while stopped: a first reading only starts the clock).
    std::uint32_t ElapsedAt(std::uint32_t now) const;
    // How long after `now` the clock starts counting (0 once it counts).
    std::uint32_t StartsIn(std::uint32_t now) const;
    bool Running() const { return running_; }

private:
    static std::uint32_t Add(std::uint32_t sum, std::uint32_t step);
    // The milliseconds from the last reading to `now`; 0 for a `now` before
    // it. Differences count modulo 2^32, so a wrap of the tick count costs
    // nothing (readings are never 24 days apart).
    std::uint32_t Since(std::uint32_t now) const;

    bool running_ = false;
    std::uint32_t last_ = 0;
    std::uint32_t elapsed_ = 0;
};
