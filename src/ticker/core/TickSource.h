#pragma once

#include <cstdint>

// A millisecond tick count like the system's uptime counter: only differences
// between two readings mean anything, and they are taken modulo 2^32 so a
// wrap-around costs nothing. The scroller's hold times are measured with it,
// so tests can hand in a tick count they move by hand.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::uint32_t Milliseconds() = 0;
};
