// Any bytes as the text of a feed item's date, and as a clock or calendar text.
#include <cstddef>
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed "now" keeps every run reproducible.
    Clock::SetFakeNow(DateTime::FromFields(2024, 6, 1, 12, 0, 0));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DateTime first = ParseFeedDate(text);
    CheckResult(first);
    // The same text must give the same date: it is half of an item's identity.
    const DateTime second = ParseFeedDate(text);
    if (first.IsValid() != second.IsValid() || (first.IsValid() && first != second))
        __builtin_trap();
    CheckResult(ParseTimeText(text));
    return 0;
}
