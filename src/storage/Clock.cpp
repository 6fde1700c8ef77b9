#include "Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

namespace {
// NaN: the real clock. Any other value: the fixed days of a fake "now".
std::atomic<double> g_fakeNow{std::numeric_limits<double>::quiet_NaN()};
}  // namespace

namespace Clock {

DateTime Now() {
    const double fake = g_fakeNow.load(std::memory_order_acquire);
    if (!std::isnan(fake)) return DateTime(fake, DateTime::Status::Valid);
    return DateTime::FromLocalTime(std::time(nullptr));
}

void SetFakeNow(const DateTime& now) { g_fakeNow.store(now.days(), std::memory_order_release); }

void ResetNow() {
    g_fakeNow.store(std::numeric_limits<double>::quiet_NaN(), std::memory_order_release);
}

}  // namespace Clock
