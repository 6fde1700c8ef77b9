/*
 * Turns a SiteOutcome into its short English account, reading only the fields that its kind gives
 * a meaning: both dates, the new item count, the HTTP status or the error text.
 */
#include "SiteOutcome.h"

std::string SiteOutcome::Describe() const {
    switch (kind) {
        case Kind::Unchanged:
            return "unchanged (stored " + storedDate.Format(kSecondFormat) + ", server " +
                   serverDate.Format(kSecondFormat) + ")";
        case Kind::Fetched:
            return "fetched, " + std::to_string(newItems) +
                   (newItems == 1 ? " new item" : " new items");
        case Kind::HttpError:
            return "HTTP " + std::to_string(httpStatus);
        case Kind::NetworkError:
            return "network error: " + error;
        case Kind::NotAFeed:
            return "not a feed";
        case Kind::TooLarge:
            return "too large";
        case Kind::Stopped:
            return "stopped";
    }
    // Every enumerator returns in the switch, so this is reached only by a value outside them,
    // which gets an empty account.
    return {};
}
