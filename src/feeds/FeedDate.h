#pragma once

#include <string_view>

#include "storage/DateTime.h"

// Readers of the publication dates found in feed items. None of them fails
// loudly: a text they cannot read gives an invalid DateTime. The same text
// always gives the same value for the same "now" (Clock::Now()), because the
// date, formatted to the minute, identifies an item already seen.

// Picks the reader: the RFC 822 reader when one of the English month
// abbreviations "Jan" ... "Dec" occurs anywhere in the text (case-sensitive),
// the W3C date-time reader otherwise. The caller has trimmed the text.
DateTime ParseFeedDate(std::string_view text);

// «Tue, 10 Jan 2006 12:34:56 +0900»: everything up to the first comma is
// dropped, the rest is split at commas and blanks and read by position (day,
// exact month abbreviation, year, clock, zone; further tokens are ignored).
// Only a signed four-character zone ("+hhmm", "-hhmm") moves the date; named
// zones leave it as written. An adjusted date later than now is discarded in
// favour of the date as written.
DateTime ParseRfc822Date(std::string_view text);

// «2006-01-10T12:34:56.789+09:00»: split at commas, "T" and blanks; a token
// with ":" is the clock (with an optional "+hh:mm"/"-hh:mm" offset and a
// fraction of a second, which is dropped), else a token with "-" is the
// calendar date. The offset is applied as in the RFC 822 reader; an offset
// that cannot be read makes the date invalid.
DateTime ParseW3cDate(std::string_view text);

// Reads the clock and calendar pieces of the readers above, and the dates the
// program writes itself. Accepted, with nothing before or after:
//   clock:        h:mm, hh:mm, h:mm:ss, hh:mm:ss, each optionally followed by
//                 "Z" (ignored)            -> that time on 1899-12-30
//   date:         yyyy-m-d or yyyy/m/d (month and day with 1 or 2 digits)
//                                          -> that date at 00:00:00
//   date + clock: a date, one blank, a clock (either date separator)
// Hours run 0-23, minutes and seconds 0-59 (two digits each); the date must
// exist in the years 100 to 9999. Everything else ("0900", "25:00", "12:60",
// "2006-02-30", AM/PM, other orders) gives an invalid date.
DateTime ParseTimeText(std::string_view text);

// Invalid when `invalid` is set or `value` cannot be split into calendar
// fields; otherwise `value` rebuilt from its fields, rounded to the second.
DateTime NormalizeDateTime(const DateTime& value, bool invalid);
