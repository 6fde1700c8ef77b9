/*
 * Tests DateTime, which holds a count of days from its day 0 with the time of day as a fraction,
 * together with a status of valid, invalid or null. The tests cover formatting, field validation,
 * comparisons, adding day spans, conversion from Unix seconds, and Clock's fixed time. Formats are
 * exercised both through Format and through the Append functions, which must add the same text.
 */
#include "storage/DateTime.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/Clock.h"

namespace {

TEST(DateTime, FormatsValidInvalidAndNull) {
    struct Case {
        DateTime date;
        const char* minute;
        // A default DateTime is valid day 0. Null formats as empty text, while invalid values, and
        // valid ones as far out as 1e12 days, format as "Invalid DateTime". The value -1.25 is day
        // -1 plus a positive 0.25, hence 06:00 the day before day 0.
        const char* second;
    } cases[] = {
        {DateTime(), "1899/12/30 00:00", "1899/12/30 00:00:00"},
        {DateTime::FromFields(2006, 1, 10, 12, 34, 56), "2006/01/10 12:34", "2006/01/10 12:34:56"},
        {DateTime::FromFields(1970, 1, 1), "1970/01/01 00:00", "1970/01/01 00:00:00"},
        {DateTime::FromFields(1899, 12, 29, 6, 0, 0), "1899/12/29 06:00", "1899/12/29 06:00:00"},
        {DateTime::FromFields(9999, 12, 31, 23, 59, 59), "9999/12/31 23:59", "9999/12/31 23:59:59"},
        {DateTime(-1.25, DateTime::Status::Valid), "1899/12/29 06:00", "1899/12/29 06:00:00"},
        // 0.4999994 of a second short of 12:00 rounds to it.
        {DateTime(0.5 - 0.4999994 / 86400, DateTime::Status::Valid), "1899/12/30 12:00",
         "1899/12/30 12:00:00"},
        {DateTime::Invalid(), "Invalid DateTime", "Invalid DateTime"},
        {DateTime(1e12, DateTime::Status::Valid), "Invalid DateTime", "Invalid DateTime"},
        {DateTime::Null(), "", ""},
    };
    for (const Case& c : cases) {
        // The second-format text serves as the label of each failure.
        EXPECT_EQ(c.date.Format(kMinuteFormat), c.minute) << c.second;
        EXPECT_EQ(c.date.Format(kSecondFormat), c.second) << c.second;
        // The item keys append the same texts to what they hold.
        std::string minute = "key,";
        std::string second = "key,";
        c.date.AppendMinuteText(minute);
        c.date.AppendSecondText(second);
        EXPECT_EQ(minute, std::string("key,") + c.minute) << c.second;
        EXPECT_EQ(second, std::string("key,") + c.second) << c.second;
    }
}

TEST(DateTime, RejectsImpossibleFields) {
    // The rejected fields are month 0 and 13, February 29 in a non-leap year, hour -1 and 24,
    // minute 60, and years 99 and 10000.
    const int bad[][6] = {{2006, 0, 10, 0, 0, 0},  {2006, 13, 1, 0, 0, 0},  {2006, 2, 29, 0, 0, 0},
                          {2006, 1, 10, -1, 0, 0}, {2006, 1, 10, 24, 0, 0}, {2006, 1, 10, 0, 60, 0},
                          {99, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}};
    for (const auto& f : bad) {
        EXPECT_FALSE(DateTime::FromFields(f[0], f[1], f[2], f[3], f[4], f[5]).IsValid())
            << f[0] << "-" << f[1] << "-" << f[2] << " " << f[3] << ":" << f[4];
    }
    EXPECT_TRUE(DateTime::FromFields(2000, 2, 29).IsValid());
    // 25569 days separate day 0 from the Unix epoch.
    EXPECT_EQ(DateTime::FromFields(1970, 1, 1).days(), 25569.0);
}

TEST(DateTime, ComparesByStatus) {
    const DateTime a = DateTime::FromFields(2006, 1, 10, 12, 0, 0);
    const DateTime b = DateTime::FromFields(2006, 1, 10, 12, 0, 1);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a < b && b > a && a <= b && b >= a && a != b);
    // Null equals null but not the valid day 0. Invalid equals nothing, itself included, and every
    // ordering that involves it is false.
    EXPECT_TRUE(DateTime::Null() == DateTime::Null());
    EXPECT_FALSE(DateTime::Null() == DateTime());  // null is not the valid 0.0
    EXPECT_FALSE(DateTime::Invalid() == DateTime::Invalid());
    EXPECT_TRUE(DateTime::Invalid() != DateTime::Invalid());
    for (const DateTime& other : {a, DateTime::Invalid()}) {
        EXPECT_FALSE(DateTime::Invalid() < other);
        EXPECT_FALSE(DateTime::Invalid() > other);
        EXPECT_FALSE(DateTime::Invalid() <= other);
        EXPECT_FALSE(other >= DateTime::Invalid());
    }
    // Before the epoch the time of day is stored as a positive fraction.
    const DateTime morning = DateTime::FromFields(1899, 12, 29, 6, 0, 0);
    const DateTime evening = DateTime::FromFields(1899, 12, 29, 18, 0, 0);
    // Morning is the value -1.25, as the Format case with that number shows, and evening must
    // still order after it and before day 0.
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening < DateTime());
}

TEST(DateTime, AddsSpansAcrossTheEpoch) {
    const DateTime start = DateTime::FromFields(1899, 12, 30, 3, 0, 0);
    // Going back six hours from 03:00 crosses day 0 into the evening before, and adding the span
    // back restores the start exactly.
    EXPECT_EQ(start.AddDays(-0.25).Format(kSecondFormat), "1899/12/29 21:00:00");
    EXPECT_EQ(start.AddDays(-0.25).AddDays(0.25).Format(kSecondFormat), "1899/12/30 03:00:00");
    EXPECT_EQ(DateTime::FromFields(2006, 1, 10, 12, 34, 56).AddDays(9.0 / 24).Format(kSecondFormat),
              "2006/01/10 21:34:56");
    EXPECT_FALSE(DateTime::Invalid().AddDays(1).IsValid());
}

TEST(DateTime, ConvertsCalendarTimes) {
    // These seconds since the Unix epoch are the same instant as the FromFields value in
    // FormatsValidInvalidAndNull.
    EXPECT_EQ(DateTime::FromUtcTime(1136896496).Format(kSecondFormat), "2006/01/10 12:34:56");
    EXPECT_EQ(DateTime::FromUtcTime(0).Format(kSecondFormat), "1970/01/01 00:00:00");
}

TEST(Clock, CanBeFixedAndReleased) {
    const DateTime fixed = DateTime::FromFields(2006, 1, 10, 15, 0, 0);
    // The fixed time holds for every Clock::Now call until ResetNow. After the reset Now no longer
    // returns it and gives a valid time again.
    Clock::SetFakeNow(fixed);
    EXPECT_EQ(Clock::Now(), fixed);
    Clock::ResetNow();
    EXPECT_NE(Clock::Now(), fixed);
    EXPECT_TRUE(Clock::Now().IsValid());
}

}  // namespace
