// Any bytes as the text of a feed item's date, and as a clock or calendar text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "feeds/FeedDate.h"
#include "storage/Clock.h"

namespace {

// A valid result is a whole second inside the calendar's range.
void CheckResult(const DateTime& date) {
    if (!date.IsValid()) return;
    DateTime::Fields fields;
    if (!date.ToFields(fields) || DateTime::FromFields(fields) != date) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed zone with daylight saving, written out so that no tzdata is needed,
    // keeps every run reproducible and exercises both sides of the switch.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Clock::SetFakeNow(DateTime::FromFields(2024, 6, 1, 12, 0, 0));
    const DateTime first = ParseFeedDate(text);
    CheckResult(first);
    // The same text must give the same date whenever it is read: it is half of
    // an item's identity.
    Clock::SetFakeNow(DateTime::FromFields(1900, 1, 1, 0, 0, 0));
    const DateTime second = ParseFeedDate(text);
    if (first.IsValid() != second.IsValid() || (first.IsValid() && first != second))
        __builtin_trap();
    CheckResult(ParseTimeText(text));
    return 0;
}
