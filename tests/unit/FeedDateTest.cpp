/*
 * Pins down how feed date texts become DateTime values in the machine's zone. ParseFeedDate uses
 * the RFC 822 reader when a month abbreviation appears and the W3C reader otherwise. Each reader
 * moves a recognised offset into local time and gives the invalid value for text it cannot read.
 * The fixture fixes the zone and a fake clock, and CheckFeedDates repeats each row under several
 * fake nows. A seeded generator then compares the fast readers with the full ones on thousands of
 * near-valid texts. Further tests cover ParseTimeText and NormalizeDateTime.
 */
#include "feeds/FeedDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ScopedTimeZone.h"
#include "storage/Clock.h"

namespace {

// The text Format produces for a DateTime that is not valid. Comparing formatted text lets a
// failing row print what it actually got.
constexpr const char* kInvalid = "Invalid DateTime";

// POSIX zone texts, so that no tzdata is needed. The fixture's machine lives in
// Japan time, which has no daylight saving.
constexpr const char* kJapan = "JST-9";

void SetZone(const char* tz) {
    ScopedTimeZone::Set(tz);
}

// Every test runs with a fixed zone and "now" and puts the real ones back afterwards.
class FeedDateTest : public ::testing::Test {
protected:
    // The fake now is read with ParseTimeText in its slash form. zone_ has already set Japan time
    // at this point, because members are constructed before SetUp runs.
    void SetUp() override { Clock::SetFakeNow(ParseTimeText("2024/06/01 12:00:00")); }
    void TearDown() override { Clock::ResetNow(); }

private:
    // Built with the fixture, so Japan time holds from before SetUp for every test until a test
    // calls SetZone.
    ScopedTimeZone zone_{kJapan};
};

// want is the kSecondFormat text expected in the zone under test, or kInvalid.
struct Case {
    std::string text;
    const char* want;
};

// Each row is read at several "now"s around and far from its date: the value
// must not change, since it is half of an item's identity.
void CheckFeedDates(const Case* begin, const Case* end, const char* tz = kJapan) {
    // The nows span the fixture's default, two instants on the very day most rows name, and a far
    // past one. Any use of the current date to fill in or correct fields would therefore show up
    // as a changed result.
    static constexpr const char* kNows[] = {"2024/06/01 12:00:00", "2006/01/10 15:00:00",
                                            "2006/01/10 22:00:00", "1900/01/01 00:00:00"};
    // The zone is applied before any row is read, because the expected texts are written for that
    // zone.
    SetZone(tz);
    for (const Case* c = begin; c != end; ++c) {
        for (const char* now : kNows) {
            Clock::SetFakeNow(ParseTimeText(now));
            // The text is cut to 80 characters in the failure message because some rows are 100000
            // characters long.
            EXPECT_EQ(ParseFeedDate(c->text).Format(kSecondFormat), c->want)
                << "text: \"" << c->text.substr(0, 80) << "\" TZ: " << tz << " now: " << now;
        }
    }
}

TEST_F(FeedDateTest, ReadsRfc822Dates) {
    // Worked numbers: +0000 at 12:34:56 becomes 21:34:56 in Japan, nine hours later. -0500 at
    // 08:00 is 13:00 UTC, which is 22:00 in Japan. -0800 at 20:00 on the 10th is 04:00 UTC on the
    // 11th, which is 13:00 Japan time. Unlike the W3C reader, this one refuses fractional seconds,
    // and it needs at least day, month and year.
    const Case cases[] = {
        // Offsets give Japan time.
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 12:34:56"},
        {"10 Jan 2006 08:00:00 -0500", "2006/01/10 22:00:00"},
        {"Tue, 10 Jan 2006 02:00:00 -0500", "2006/01/10 16:00:00"},
        {"Tue, 10 Jan 2006 20:00:00 -0800", "2006/01/11 13:00:00"},
        {"Tue, 10 Jan 2006 20:00:00 +0930", "2006/01/10 19:30:00"},
        {"Tue, 10 Jan 2006 12:34:56 +0000", "2006/01/10 21:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +09:00", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 -05:30", "2006/01/11 03:04:56"},
        {"Sun, 01 Jan 2006 03:00:00 +1000", "2006/01/01 02:00:00"},
        {"Sat, 31 Dec 2005 20:00:00 -0500", "2006/01/01 10:00:00"},
        // Names with fixed offsets, in any case.
        {"Tue, 10 Jan 2006 12:34:56 GMT", "2006/01/10 21:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 gmt", "2006/01/10 21:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 JST", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 Jst", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:00:00 EST", "2006/01/11 02:00:00"},
        // Unknown names, unsigned or unreadable offsets leave the time as written.
        {"Tue, 10 Jan 2006 12:34:56 XYZ", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 CET", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 0900", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 GMT+0900", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +9", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +2400", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +0960", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +09000", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 9:05", "2006/01/10 09:05:00"},
        // Tokens: commas and runs of blanks separate, text after the day's digits
        // is ignored, a sixth token is ignored.
        {"Tue,10 Jan 2006 12:34:56", "2006/01/10 12:34:56"},
        {"Tue,  10   Jan 2006,12:34:56  GMT", "2006/01/10 21:34:56"},
        {"Tue, 10th Jan 2006", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 +0000 (JST)", "2006/01/10 21:34:56"},
        // The month must be an exact abbreviation; the weekday needs its comma.
        {"Tue, 10 January 2006 12:00", kInvalid},
        {"Tue, 10 JAN 2006 12:00 Jan", kInvalid},
        {"Tue 10 Jan 2006 12:00", kInvalid},
        // Any month name anywhere picks this reader, even in a W3C text.
        {"Fri, 10 Mar 2006 12:00:00 Jan", "2006/03/10 12:00:00"},
        {"2006-01-10T12:00:00+09:00 Dec", kInvalid},
        // Impossible fields.
        {"Tue, 10 Jan 06 12:00:00", kInvalid},
        {"Tue, 31 Feb 2006", kInvalid},
        {"Tue, 31 Feb 2006 12:00:00 GMT", kInvalid},
        {"Tue, 10 Jan 2006 25:00:00", kInvalid},
        {"Tue, 10 Jan 2006 12:34:56.789 GMT", kInvalid},
        {"Tue, 10 Jan 2006 +0900", kInvalid},
        {"Tue, Jan", kInvalid},
        {"Jan", kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

TEST_F(FeedDateTest, ReadsW3cDates) {
    // Unlike the RFC 822 reader, an unreadable offset here makes the whole date invalid, while
    // fractional seconds are simply dropped. Example: +09:00:30 is 9 h 0 m 30 s ahead of UTC, so
    // 12:00:00 is 02:59:30 UTC and 11:59:30 in Japan. In the two-clock rows, 13:00 keeps the
    // earlier -05:00, which gives 18:00 UTC and 03:00 the next day in Japan. A text like
    // "2006-01-10 12:34:56 GMT" has no month abbreviation, so it goes to this reader and GMT is
    // ignored.
    const Case cases[] = {
        // Offsets in their several forms, and "Z", give Japan time.
        {"2006-01-10T12:34:56+09:00", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56.789+09:00", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56+0900", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56+09", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56+9:00", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56-05:00", "2006/01/11 02:34:56"},
        {"2006-01-10T12:34:56-0500", "2006/01/11 02:34:56"},
        {"2006-01-10T02:00:00-05:00", "2006/01/10 16:00:00"},
        {"2006-01-10T12:00:00+09:00:30", "2006/01/10 11:59:30"},
        {"2006-01-10T12:34:56Z", "2006/01/10 21:34:56"},
        {"2006-01-10T12:34:56.5Z", "2006/01/10 21:34:56"},
        {"2006-01-10T12:34Z", "2006/01/10 21:34:00"},
        {"2006-01-10T12:34:56+00:00", "2006/01/10 21:34:56"},
        // The last zone counts, sign and all; a later clock without one keeps it.
        {"2006-01-10T12:00-05:00 13:00+09:00", "2006/01/10 13:00:00"},
        {"2006-01-10T12:00-05:00 13:00", "2006/01/11 03:00:00"},
        // No zone: as written.
        {"2006-01-10T12:34", "2006/01/10 12:34:00"},
        {"2006-1-5T9:05", "2006/01/05 09:05:00"},
        {"2006-01-10 12:34:56", "2006/01/10 12:34:56"},
        {"2006-01-10 12:34:56 GMT", "2006/01/10 12:34:56"},
        {"2006-01-10", "2006/01/10 00:00:00"},
        {"12:34:56 2006-01-10", "2006/01/10 12:34:56"},
        // No calendar part, or one that cannot be read.
        {"12:00:00", kInvalid},
        {"12:00:00Z", kInvalid},
        {"10 jan 2006", kInvalid},
        {"", kInvalid},
        {"   ", kInvalid},
        {"2006-13-10T12:00:00", kInvalid},
        {"2006-01", kInvalid},
        {"20060110T123456", kInvalid},
        {"2006-01-10T25:00:00", kInvalid},
        {"2006-01-10T12:34:56z", kInvalid},
        // An offset that cannot be read spoils the date instead of moving it by a
        // guessed amount.
        {"2006-01-10T12:34:56+9", kInvalid},
        {"2006-01-10T12:34:56+900", kInvalid},
        {"2006-01-10T12:34:56+09:0", kInvalid},
        {"2006-01-10T12:34:56+2400", kInvalid},
        {"2006-01-10T12:34:56+0960", kInvalid},
        {"2006-01-10T12:34:56+", kInvalid},
        {"2006-01-10T12:34:56+JST", kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

// The machine's zone decides, with its daylight-saving rule at the date's instant.
TEST_F(FeedDateTest, FollowsTheMachinesZone) {
    // With the machine on UTC, named zones show their own fixed offsets. EST 12:00 becomes 17:00,
    // EDT 12:00 becomes 16:00, PST 12:00 becomes 20:00, and JST 12:00 becomes 03:00 the same day.
    // Unknown names and texts without a zone keep the written time.
    const Case utc[] = {
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 03:34:56"},
        {"10 Jan 2006 08:00:00 -0500", "2006/01/10 13:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 +09:00", "2006/01/10 03:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 GMT", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:00:00 UT", "2006/01/10 12:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 utc", "2006/01/10 12:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 Z", "2006/01/10 12:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 EST", "2006/01/10 17:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 EDT", "2006/01/10 16:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 CST", "2006/01/10 18:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 CDT", "2006/01/10 17:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 MST", "2006/01/10 19:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 MDT", "2006/01/10 18:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 PST", "2006/01/10 20:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 pdt", "2006/01/10 19:00:00"},
        {"Tue, 10 Jan 2006 12:00:00 JST", "2006/01/10 03:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 XYZ", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56.789+09:00", "2006/01/10 03:34:56"},
        {"2006-01-10T12:34:56-05:00", "2006/01/10 17:34:56"},
        {"2006-01-10T12:34:56Z", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56+0900", "2006/01/10 03:34:56"},
        {"2006-01-10T12:34:56+09", "2006/01/10 03:34:56"},
        {"2006-01-10T12:34:56", "2006/01/10 12:34:56"},
    };
    CheckFeedDates(std::begin(utc), std::end(utc), "UTC0");

    // Daylight saving began on 2006-03-12 at 07:00 UTC.
    const Case eastern[] = {
        {"Tue, 10 Jan 2006 12:00:00 GMT", "2006/01/10 07:00:00"},
        {"Mon, 10 Jul 2006 12:00:00 GMT", "2006/07/10 08:00:00"},
        {"Tue, 10 Jan 2006 08:00:00 EDT", "2006/01/10 07:00:00"},
        {"Mon, 10 Jul 2006 08:00:00 EDT", "2006/07/10 08:00:00"},
        {"Mon, 10 Jul 2006 21:00:00 +0900", "2006/07/10 08:00:00"},
        {"2006-03-12T06:59:59Z", "2006/03/12 01:59:59"},
        {"2006-03-12T07:00:00Z", "2006/03/12 03:00:00"},
        {"2006-03-12T02:30:00", "2006/03/12 02:30:00"},
    };
    // 06:59:59Z is one second before the change, so it is shown at minus five hours as 01:59:59.
    // One second later the offset is minus four, giving 03:00:00. The zoneless 02:30 lies in the
    // skipped hour yet is kept as written. An EDT text in January is still moved by its own four
    // hours: 08:00 EDT is 12:00 UTC, which is 07:00 local standard time.
    CheckFeedDates(std::begin(eastern), std::end(eastern), "EST5EDT,M3.2.0,M11.1.0");
}

TEST_F(FeedDateTest, SurvivesHugeAndAbsurdTexts) {
    // A hundred thousand nines is far beyond any integer type, so every numeric field must cope
    // with numbers it cannot hold.
    const std::string digits(100000, '9');
    // A huge RFC offset is ignored like any other unreadable offset, but the W3C reader rejects
    // it. Results must stay within years 100 to 9999 after the move. 9999-12-31 23:00 at -0500
    // would land in year 10000 in Japan, and 0100-01-01 01:00 at +1200 would fall back to 22:00 on
    // the last day of year 99. A zero byte inside the text spoils the date instead of ending the
    // text.
    const Case cases[] = {
        {"Tue, " + digits + " Jan " + digits + " " + digits + ":00 +" + digits, kInvalid},
        {"Tue, 10 Jan 2006 12:00:00 +" + digits, "2006/01/10 12:00:00"},
        {"2006-01-10T" + digits + ":" + digits + "+" + digits, kInvalid},
        {"2006-01-10T12:00:00+" + digits, kInvalid},
        {digits + "-" + digits + "-" + digits, kInvalid},
        {std::string(100000, ','), kInvalid},
        {std::string(100000, 'T') + "2006-01-10", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 GMT " + std::string(100000, 'x'), "2006/01/10 21:34:56"},
        // The ends of the calendar, before and after the move.
        {"Fri, 31 Dec 9999 23:00:00 +0900", "9999/12/31 23:00:00"},
        {"Fri, 31 Dec 9999 23:00:00 -0500", kInvalid},
        {"9999-12-31T23:59:59Z", kInvalid},
        {"Fri, 01 Jan 0100 01:00:00 -0500", "0100/01/01 15:00:00"},
        {"Fri, 01 Jan 0100 01:00:00 +1200", kInvalid},
        {"0100-01-01T00:00:00+09:00", "0100/01/01 00:00:00"},
        {std::string("2006-01-10\0T12:00", 17), kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

// The readers take a shortcut for the shapes nearly every feed writes. Over
// many generated texts of those shapes, with fields in and out of range, and
// of shapes just beside them, each reader must give exactly what its full
// reading gives, in zones with and without daylight saving.
class DateTextGenerator {
public:
    // Seeded, so every run produces the same texts and any failure can be reproduced.
    explicit DateTextGenerator(std::uint32_t seed) : state_(seed) {}

    std::string Next() { return Pick(2) == 0 ? Rfc822() : W3c(); }

private:
    std::uint32_t Pick(std::uint32_t n) {
        // Pick discards the low 8 bits, whose period is short in a power-of-two linear
        // congruential generator, before reducing modulo n.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % n;
    }
    template <std::size_t N>
    const char* Pick(const char* const (&choices)[N]) {
        return choices[Pick(static_cast<std::uint32_t>(N))];
    }
    // Mostly in range, sometimes just outside it.
    int Field(int low, int high, int wrongLow, int wrongHigh) {
        // Seven times in eight this gives a value in [low, high]. Otherwise it gives wrongLow or
        // wrongHigh with equal chance.
        if (Pick(8) != 0)
            return low + static_cast<int>(Pick(static_cast<std::uint32_t>(high - low + 1)));
        return Pick(2) == 0 ? wrongLow : wrongHigh;
    }
    // Left-pads with zeros to width and keeps longer texts whole, so 99 becomes 0099 and 10000
    // stays five digits.
    static std::string Digits(int value, int width) {
        const std::string text = std::to_string(value);
        const auto size = static_cast<int>(text.size());
        return size < width ? std::string(static_cast<std::size_t>(width - size), '0') + text
                            : text;
    }
    std::string Year() {
        static constexpr int kYears[] = {99,   100,  1899, 1900, 1969, 1970,
                                         2006, 2026, 2038, 2106, 9999, 10000};
        // One year in three comes from the fixed list of boundary values, and the rest from 1990
        // to 2039.
        return Digits(Pick(3) == 0 ? kYears[Pick(12)] : 1990 + static_cast<int>(Pick(50)), 4);
    }
    std::string Clock() {
        const int hour = Field(0, 23, 24, 99);
        const int minute = Field(0, 59, 60, 99);
        std::string clock = Digits(hour, 2) + ":" + Digits(minute, 2);
        if (Pick(4) != 0) clock += ":" + Digits(Field(0, 59, 60, 61), 2);
        // One clock in twenty is swapped for a near-miss shape such as a one-digit hour, a short
        // field or a trailing Z.
        if (Pick(20) == 0) clock = Pick({"9:05", "12:3", "12:34:5", "123:45", "12:34Z"});
        return clock;
    }
    std::string Offset(bool colon) {
        // Hours are 0 to 14 or, out of range, 24 or 23. Minutes come from Field only one time in
        // three and are otherwise 00.
        const int hours = Field(0, 14, 24, 23);
        const int minutes = Pick(3) == 0 ? Field(0, 59, 60, 99) : 0;
        return std::string(Pick(2) == 0 ? "+" : "-") + Digits(hours, 2) + (colon ? ":" : "") +
               Digits(minutes, 2);
    }
    std::string Rfc822() {
        // The prefixes mix the accepted forms with near misses: no space after the comma, a full
        // weekday, a lone comma, a weekday without comma, and no weekday at all.
        std::string text = Pick({"Tue, ", "Tue,", "", "Tuesday, ", ", ", "Tue "});
        const int day = Field(1, 31, 0, 32);
        text += Pick(4) == 0 ? std::to_string(day) : Digits(day, 2);
        text += Pick(30) == 0 ? "  " : " ";
        text += Pick({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                      "Dec", "JAN", "jan", "January"});
        text += " " + Year();
        // One text in twelve stops after the year, with no clock.
        if (Pick(12) == 0) return text;
        text += (Pick(30) == 0 ? "," : " ") + Clock();
        switch (Pick(6)) {
            case 0:
                return text;
            case 1:
                return text + " " + Offset(false);
            case 2:
                return text + " " + Offset(true);
            default:
                return text + " " +
                       Pick({"GMT", "UT",  "UTC",       "Z",           "EST", "EDT", "CST", "CDT",
                             "MST", "MDT", "PST",       "PDT",         "JST", "gmt", "Jst", "CET",
                             "XYZ", "",    "GMT (UTC)", "+0900 (JST)", "+9",  "+"});
        }
    }
    std::string W3c() {
        const int month = Field(1, 12, 0, 13);
        const int day = Field(1, 31, 0, 32);
        std::string text = Year() + "-" + Digits(month, 2) + "-" + Digits(day, 2);
        // One text in twenty drops the zero padding from month and day, reusing the same values.
        if (Pick(20) == 0) text = Year() + "-" + std::to_string(month) + "-" + std::to_string(day);
        if (Pick(8) == 0) return text;
        text += Pick({"T", "T", "T", " ", "t", ","});
        text += Clock();
        if (Pick(4) == 0) text += Pick({".5", ".789", ".123456789", ".", ".5Z", ".x"});
        switch (Pick(7)) {
            case 0:
                return text;
            case 1:
                return text + "Z";
            case 2:
                return text + Offset(true);
            case 3:
                return text + Offset(false);
            case 4:
                // Keeps only the sign and two hour digits, for example +09.
                return text + Offset(false).substr(0, 3);
            case 5:
                return text + Pick({"z", "+", "+9", "+9:00", "+09:0", "+09:00:30", "Z+09:00",
                                    " GMT", " Dec", "+JST"});
            default:
                // A second clock after the offset tests that a later zone replaces the first and
                // that a later clock without one keeps it.
                return text + Offset(true) + Pick({"", " 13:00", " 13:00+09:00"});
        }
    }

    std::uint32_t state_;
};

// Which reader ParseFeedDate picks: RFC 822 when a month abbreviation occurs.
bool HasMonthName(const std::string& text) {
    // A case-sensitive substring search, so "jan" does not count, and "10 jan 2006" goes to the
    // W3C reader, which rejects it.
    for (const char* month :
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
        if (text.find(month) != std::string::npos) return true;
    }
    return false;
}

// Equal status and, when valid, the very same value.
::testing::AssertionResult SameDate(const DateTime& got, const DateTime& want) {
    // Two invalid results are equal whatever days they hold. Valid ones must match in days()
    // exactly, not just as formatted text, so differences below a second are caught too.
    if (got.status() == want.status() && (!got.IsValid() || got.days() == want.days()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << got.Format(kSecondFormat) << " instead of " << want.Format(kSecondFormat);
}

TEST_F(FeedDateTest, ShortcutsReadTheCommonShapesAsTheFullReadersDo) {
    // NPT-5:45 adds a zone whose offset is not a whole number of hours.
    for (const char* tz : {kJapan, "UTC0", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45"}) {
        SetZone(tz);
        // Reseeding for each zone makes every zone see the same 20000 texts.
        DateTextGenerator texts(2024);
        int valid = 0;
        constexpr int kTexts = 20000;
        for (int i = 0; i < kTexts; ++i) {
            const std::string text = texts.Next();
            // Both full readers run on every text, even one shaped for the other format. Each fast
            // reader must match its own full reader, and ParseFeedDate must match whichever full
            // reader HasMonthName points to. ASSERT stops at the first mismatch instead of
            // reporting thousands.
            const DateTime rfc = ReadRfc822DateInFull(text);
            const DateTime w3c = ReadW3cDateInFull(text);
            ASSERT_TRUE(SameDate(ParseRfc822Date(text), rfc)) << '"' << text << "\" TZ: " << tz;
            ASSERT_TRUE(SameDate(ParseW3cDate(text), w3c)) << '"' << text << "\" TZ: " << tz;
            const DateTime feed = ParseFeedDate(text);
            ASSERT_TRUE(SameDate(feed, HasMonthName(text) ? rfc : w3c))
                << '"' << text << "\" TZ: " << tz;
            valid += feed.IsValid();
        }
        // A good share of the texts are dates, not only rejects.
        EXPECT_GT(valid, kTexts / 4) << tz;
    }
}

TEST_F(FeedDateTest, TimeTextAcceptsOnlyItsForms) {
    // A time alone lands on 1899/12/30. Dates take dashes or slashes, optionally followed by a
    // time after one space, and a trailing Z is accepted but moves nothing. Surrounding blanks,
    // fractional seconds, 24:00, a T separator, two-digit or sub-100 years and day-first order are
    // all invalid.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"9:05", "1899/12/30 09:05:00"},
        {"12:34", "1899/12/30 12:34:00"},
        {"23:59:59", "1899/12/30 23:59:59"},
        {"00:00:00Z", "1899/12/30 00:00:00"},
        {"12:34Z", "1899/12/30 12:34:00"},
        {"2006-01-10", "2006/01/10 00:00:00"},
        {"2006-1-5", "2006/01/05 00:00:00"},
        {"2000-02-29", "2000/02/29 00:00:00"},
        {"2006/01/10", "2006/01/10 00:00:00"},
        {"2006/01/10 12:34", "2006/01/10 12:34:00"},
        {"2006/01/10 12:34:56", "2006/01/10 12:34:56"},
        {"2006-01-10 12:34:56", "2006/01/10 12:34:56"},
        {"2006-01-10 12:34:56Z", "2006/01/10 12:34:56"},
        {"", kInvalid},
        {"0900", kInvalid},
        {"25:00", kInvalid},
        {"24:00", kInvalid},
        {"12:60", kInvalid},
        {"12:34:60", kInvalid},
        {"123:45", kInvalid},
        {"12:3", kInvalid},
        {"12:34:5", kInvalid},
        {"-1:00", kInvalid},
        {" 12:34", kInvalid},
        {"12:34 ", kInvalid},
        {"12:34ZZ", kInvalid},
        {"12:34:56.789", kInvalid},
        {"12:34 PM", kInvalid},
        {"2006-02-30", kInvalid},
        {"2006-00-10", kInvalid},
        {"2006-01/10", kInvalid},
        {"2006-01-10 ", kInvalid},
        {"2006-01-10T12:34", kInvalid},
        {"06-01-10", kInvalid},
        {"0099-12-31", kInvalid},
        {"10/01/2006", kInvalid},
        {"99999999999999999999:00", kInvalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTimeText(c.text).Format(kSecondFormat), c.want) << c.text;
    }
}

TEST_F(FeedDateTest, NormalizeRoundsToTheSecond) {
    const DateTime base = DateTime::FromFields(2006, 1, 10, 23, 59, 59);
    // AddDays works in days, so one second is 1/86400 of a day.
    const double second = 1.0 / 86400;
    // Rounds to the nearest second. 0.4 s after 23:59:59 stays put, 0.6 s rolls over to midnight
    // of the next day, and 0.4 s before rounds back up. A true second argument, a day count of
    // 1e12 and the null value all give an invalid result.
    EXPECT_EQ(NormalizeDateTime(base.AddDays(0.4 * second), false), base);
    EXPECT_EQ(NormalizeDateTime(base.AddDays(0.6 * second), false),
              DateTime::FromFields(2006, 1, 11, 0, 0, 0));
    EXPECT_EQ(NormalizeDateTime(base.AddDays(-0.4 * second), false), base);
    EXPECT_FALSE(NormalizeDateTime(base, true).IsValid());
    EXPECT_FALSE(NormalizeDateTime(DateTime(1e12, DateTime::Status::Valid), false).IsValid());
    EXPECT_FALSE(NormalizeDateTime(DateTime::Null(), false).IsValid());
}

}  // namespace
