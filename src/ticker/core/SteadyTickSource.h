#pragma once

#include "TickSource.h"

// Milliseconds of the monotonic clock, unaffected by changes of the wall clock.
class SteadyTickSource : public TickSource {
public:
    std::uint32_t Milliseconds() override;
};
