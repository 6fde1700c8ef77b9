#pragma once

#include <cstdint>

#include "Clock.h"

// The four background colour bands of the day, by local hour:
// 0 morning (6-11), 1 afternoon (12-15), 2 evening (16-18), 3 night (the rest,
// and any time that cannot be read).
int TimeOfDayBand(const DateTime& localNow = Clock::Now());

// The COLORREF (0x00BBGGRR) background of a band.
std::uint32_t TimeOfDayColor(int band);
