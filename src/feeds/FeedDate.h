#pragma once

#include <string_view>

#include "storage/DateTime.h"

// Readers of the publication dates found in feed items. None of them fails
// loudly: a text they cannot read gives an invalid DateTime. The same text
// always gives the same value, whenever it is read, because the date,
// formatted to the minute, identifies an item already seen.
//
// A date written with a zone is converted to the machine's local time at that
// instant (the C library's TZ rules, daylight saving included): the written
// wall-clock time minus the zone's offset is UTC. A date without a zone, or
// with a zone name not listed below, stays as written. A result outside the
// years 100 to 9999 is invalid.

// Picks the reader: the RFC 822 reader when one of the English month
// abbreviations "Jan" ... "Dec" occurs anywhere in the text (case-sensitive),
// the W3C date-time reader otherwise. The caller has trimmed the text.
DateTime ParseFeedDate(std::string_view text);

// «Tue, 10 Jan 2006 12:34:56 +0900»: everything up to the first comma is
// dropped, the rest is split at commas and blanks and read by position (day,
// exact month abbreviation, year, clock, zone; further tokens are ignored).
// The zone is a signed offset "+hhmm", "+hh:mm" (also "+hh" and "+h:mm[:ss]"),
// or one of the names with fixed offsets, in any case: UT, GMT, UTC, Z (+0000),
// EST -5, EDT -4, CST -6, CDT -5, MST -7, MDT -6, PST -8, PDT -7, JST +9.
// Anything else in that place, an offset that cannot be read included, leaves
// the date as written.
DateTime ParseRfc822Date(std::string_view text);

// «2006-01-10T12:34:56.789+09:00»: split at commas, "T" and blanks; a token
// with ":" is the clock (with an optional offset after "+" or "-", and a
// fraction of a second, which is dropped), else a token with "-" is the
// calendar date. The offset is "hh:mm", "h:mm", "hh:mm:ss", "hhmm" or "hh"
// (hours up to 23); a clock ending in "Z" without an offset is UTC. An offset
// that cannot be read makes the date invalid. When several clock tokens carry
// a zone, the last one counts.
DateTime ParseW3cDate(std::string_view text);

// The two readers above without their shortcut for the common shapes
// («Tue, 10 Jan 2006 12:34:56 +0900», «2006-01-10T12:34:56+09:00»); the
// results are the same, which the tests compare.
DateTime ReadRfc822DateInFull(std::string_view text);
DateTime ReadW3cDateInFull(std::string_view text);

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
