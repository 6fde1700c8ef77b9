#pragma once

#include <cstdint>
#include <string>

#include "HoldClock.h"
#include "TickSource.h"
#include "storage/RssItem.h"

// One of the scroller's two lines: what it shows and where its animation is.
//
// Slide: the text moves left by `step` per frame from the right edge to the
// left edge, stands there for kHoldMs, then the line is finished.
// Fade: phase 1 raises the opacity by `step` per frame to 100, phase 0 holds
// for kHoldMs, phase -1 lowers it to 0 and waits kWaitMs, then the line is
// finished. Hold times come from the tick count, not from counting frames.
struct ScrollLine {
    static constexpr std::uint32_t kHoldMs = 6000;
    static constexpr std::uint32_t kWaitMs = 1000;

    enum Phase : int { kFadingOut = -1, kHolding = 0, kFadingIn = 1 };

    RssItem item;
    std::string text;      // the title, cut to the line's width
    std::string siteName;  // feed line: the site name, cut to its column
    int textWidth = 0;     // the whole title, measured before cutting
    int textHeight = 0;
    int x = 0;          // scroll position (slide)
    int opacity = 100;  // 0..100
    int phase = kHolding;
    HoldClock clock;
    std::uint32_t colour = 0;  // 0x00RRGGBB

    // One slide frame between `left` and `right` (where a finished line
    // starts again). True when the line has just finished.
    bool Slide(int speed, int step, int left, int right, TickSource& ticks);
    // One fade frame. True while the line has waited out its fade-out; it
    // stays true on later frames until the line is given something new.
    bool Fade(int speed, int step, TickSource& ticks);
    // The state a new item starts in for the effect style: slide shows it at
    // full opacity, fade starts it invisible and fading in. The clock restarts.
    void StartEffect(int effectStyle);

    // How long the line stays as it is while frames keep coming, counted from
    // tick count `now`: 0 when the next frame may change it (it moves or
    // fades, its clock waits for its first reading, or it has finished); the
    // rest of its running hold or wait; kForever when no frame changes it.
    static constexpr std::uint32_t kForever = 0xFFFFFFFF;
    std::uint32_t SlideQuiet(int step, int left, std::uint32_t now) const;
    std::uint32_t FadeQuiet(int step, std::uint32_t now) const;
    // Whether the next fade frame would do nothing but give the clock its
    // first reading (holding, or waiting at opacity 0).
    bool FadeAwaitsClock(int step) const;

private:
    std::uint32_t Remaining(std::uint32_t limit, std::uint32_t now) const;
};
