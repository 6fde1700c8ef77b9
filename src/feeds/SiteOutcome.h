#pragma once

#include <chrono>
#include <string>

#include "storage/DateTime.h"

// What one update pass did with one site, so that a feed which shows nothing
// has a reason: kept in memory per site (never written to a file), logged on
// request and shown beside the feed in the favourites.
struct SiteOutcome {
    enum class Kind {
        Unchanged,     // the server's date was not later than the stored one; not fetched
        Fetched,       // fetched and read; `newItems` of its items were new
        HttpError,     // the server answered with `httpStatus` (not 2xx)
        NetworkError,  // no answer: `error` says why
        NotAFeed,      // an answer, but no feed document this program can read
        TooLarge,      // the document passed its size cap
        Stopped,       // the pass was stopped before this site was done
    };

    Kind kind = Kind::Unchanged;
    std::string address;
    int newItems = 0;
    long httpStatus = 0;
    std::string error;
    // The dates compared before deciding to fetch (the server's is invalid
    // when it sent none).
    DateTime storedDate = DateTime::Invalid();
    DateTime serverDate = DateTime::Invalid();
    std::chrono::milliseconds took{0};

    // A short English account, e.g. "fetched, 3 new items" or "HTTP 404".
    std::string Describe() const;
    bool Failed() const { return kind != Kind::Unchanged && kind != Kind::Fetched; }
};
