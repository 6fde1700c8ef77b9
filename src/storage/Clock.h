#pragma once

#include "DateTime.h"

// The one source of "now" (local wall-clock time). Tests fix it; everything
// else reads it through Now().
namespace Clock {

DateTime Now();

// Makes Now() return the given time until ResetNow(). Meant for tests; safe to
// call while worker threads read the clock.
void SetFakeNow(const DateTime& now);
void ResetNow();

}  // namespace Clock
