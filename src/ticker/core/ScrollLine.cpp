/*
 * Moves a line frame by frame. Slide shifts it left to the left edge, holds it there for kHoldMs,
 * then puts it at the right edge in the fading-out phase. Fade steps opacity through fading in,
 * holding and fading out. The Quiet methods and FadeAwaitsClock only predict how long frames can
 * be skipped.
 */
#include "ScrollLine.h"

#include <algorithm>
#include <limits>

bool ScrollLine::Slide(int speed, int step, int left, int right, TickSource& ticks) {
    if (speed != 0) {
        // Saturating: a huge step or a far-off position must not wrap around.
        x = static_cast<int>(std::clamp<long long>(static_cast<long long>(x) - step,
                                                   std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    }
    // While the line is still moving the clock is reset, so the hold counts from the frame that
    // reaches the edge.
    if (x > left) {
        clock.Reset();
        return false;
    }
    x = left;
    if (clock.Run(ticks) < kHoldMs) return false;
    x = right;
    phase = kFadingOut;
    clock.Reset();
    return true;
}

bool ScrollLine::Fade(int speed, int step, TickSource& ticks) {
    if (speed != 0) {
        // With speed 0 the switch is skipped, so opacity does not move and a hold never advances;
        // only a finished fade-out below still runs its wait.
        switch (phase) {
            case kFadingOut:
                opacity = static_cast<int>(
                    std::clamp<long long>(static_cast<long long>(opacity) - step, 0, 100));
                break;
            case kHolding:
                if (clock.Run(ticks) >= kHoldMs) {
                    phase = kFadingOut;
                    clock.Reset();
                }
                return false;
            case kFadingIn:
                opacity = static_cast<int>(
                    std::clamp<long long>(static_cast<long long>(opacity) + step, 0, 100));
                break;
            default:
                break;
        }
    }
    opacity = std::clamp(opacity, 0, 100);
    if (phase == kFadingIn && opacity == 100) phase = kHolding;
    // The first call at opacity 0 only starts the clock, so the wait counts from the frame in
    // which the line vanished.
    if (phase == kFadingOut && opacity == 0) return clock.Run(ticks) >= kWaitMs;
    return false;
}

void ScrollLine::StartEffect(int effectStyle) {
    // Other styles change neither opacity nor phase.
    if (effectStyle == 0) {
        opacity = 100;
    } else if (effectStyle == 1) {
        opacity = 0;
        phase = kFadingIn;
    }
    clock.Reset();
}

std::uint32_t ScrollLine::SlideQuiet(int step, int left, std::uint32_t now) const {
    // Step 0 never moves the line, so no frame is needed until something else changes.
    if (x > left) return step == 0 ? kForever : 0;
    if (x < left) return 0;  // the next frame puts it on the edge
    return Remaining(kHoldMs, now);
}

std::uint32_t ScrollLine::FadeQuiet(int step, std::uint32_t now) const {
    switch (phase) {
        case kFadingIn:
            return step == 0 && opacity < 100 ? kForever : 0;
        case kHolding:
            return Remaining(kHoldMs, now);
        case kFadingOut:
            if (opacity > 0) return step == 0 ? kForever : 0;
            return Remaining(kWaitMs, now);
        default:
            return kForever;
    }
}

bool ScrollLine::FadeAwaitsClock(int step) const {
    if (clock.Running()) return false;
    // True when the clock is stopped but the next Fade call would start it; a negative step would
    // raise opacity instead.
    return phase == kHolding || (phase == kFadingOut && opacity == 0 && step >= 0);
}

std::uint32_t ScrollLine::Remaining(std::uint32_t limit, std::uint32_t now) const {
    // A clock that has not had its first reading needs the next frame.
    if (!clock.Running()) return 0;
    const std::uint32_t elapsed = clock.ElapsedAt(now);
    // A reading taken ahead counts from the frame it stands for.
    return elapsed >= limit ? 0 : limit - elapsed + clock.StartsIn(now);
}
