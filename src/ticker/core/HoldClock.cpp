/*
 * Sums hold time from raw tick counts: Run folds each new reading into the total, while ElapsedAt
 * and StartsIn only predict from the stored last reading and change nothing.
 */
#include "HoldClock.h"

#include <limits>

std::uint32_t HoldClock::Run(TickSource& ticks) {
    const std::uint32_t now = ticks.Milliseconds();
    if (!running_) {
        running_ = true;
        last_ = now;
    } else if (const std::uint32_t step = Since(now); step > 0) {
        elapsed_ = Add(elapsed_, step);
        last_ = now;
    }
    return elapsed_;
}

void HoldClock::StartAt(std::uint32_t at) {
    running_ = true;
    last_ = at;
    elapsed_ = 0;
}

std::uint32_t HoldClock::ElapsedAt(std::uint32_t now) const {
    return running_ ? Add(elapsed_, Since(now)) : 0;
}

std::uint32_t HoldClock::StartsIn(std::uint32_t now) const {
    const std::uint32_t ahead = last_ - now;
    return running_ && ahead < 0x80000000u ? ahead : 0;
}

std::uint32_t HoldClock::Since(std::uint32_t now) const {
    const std::uint32_t step = now - last_;
    return step < 0x80000000u ? step : 0;
}

std::uint32_t HoldClock::Add(std::uint32_t sum, std::uint32_t step) {
    // Saturates instead of wrapping after 49 days on hold.
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - sum;
    // With sum at the maximum minus 5, a step of 10 gives the maximum.
    return sum + (step < room ? step : room);
}
