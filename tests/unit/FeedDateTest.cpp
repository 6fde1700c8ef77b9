#include "feeds/FeedDate.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/Clock.h"

namespace {

constexpr const char* kInvalid = "Invalid DateTime";

// Every test runs with a fixed "now" and puts the real clock back afterwards.
class FeedDateTest : public ::testing::Test {
protected:
    void SetUp() override { SetNow("2024/06/01 12:00:00"); }
    void TearDown() override { Clock::ResetNow(); }

    static void SetNow(const std::string& text) {
        const DateTime now = ParseTimeText(text);
        ASSERT_TRUE(now.IsValid()) << text;
        Clock::SetFakeNow(now);
    }
};

struct Case {
    std::string text;
    const char* want;
    const char* now = nullptr;  // the fixture's 2024 when not given
};

void CheckFeedDates(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        Clock::SetFakeNow(ParseTimeText(c->now ? c->now : "2024/06/01 12:00:00"));
        EXPECT_EQ(ParseFeedDate(c->text).Format(kSecondFormat), c->want)
            << "text: \"" << c->text.substr(0, 80) << "\" now: " << (c->now ? c->now : "2024");
    }
}

TEST_F(FeedDateTest, ReadsRfc822Dates) {
    const Case cases[] = {
        // A positive offset is added unless that lies in the future.
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 21:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 21:34:56", "2006/01/10 21:34:57"},
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 12:34:56", "2006/01/10 21:34:55"},
        {"Tue, 10 Jan 2006 12:34:56 +0900", "2006/01/10 12:34:56", "2006/01/10 15:00:00"},
        {"10 Jan 2006 08:00:00 -0500", "2006/01/10 03:00:00"},
        {"Tue, 10 Jan 2006 02:00:00 -0500", "2006/01/09 21:00:00"},
        {"Tue, 10 Jan 2006 20:00:00 +0930", "2006/01/11 05:30:00"},
        {"Tue, 10 Jan 2006 12:34:56 +0000", "2006/01/10 12:34:56"},
        // Named zones, unsigned or malformed offsets leave the time as written.
        {"Tue, 10 Jan 2006 12:34:56 GMT", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 0900", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006 12:34:56 +09:00", "2006/01/10 12:34:56"},
        {"Tue, 10 Jan 2006", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 9:05", "2006/01/10 09:05:00"},
        // Tokens: commas and runs of blanks separate, text after the day's digits
        // is ignored, a sixth token is ignored.
        {"Tue,10 Jan 2006 12:34:56", "2006/01/10 12:34:56"},
        {"Tue,  10   Jan 2006,12:34:56  GMT", "2006/01/10 12:34:56"},
        {"Tue, 10th Jan 2006", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 +0900 (JST)", "2006/01/10 21:34:56"},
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
        {"Tue, 10 Jan 2006 25:00:00", kInvalid},
        {"Tue, 10 Jan 2006 12:34:56.789 GMT", kInvalid},
        {"Tue, 10 Jan 2006 +0900", kInvalid},
        {"Tue, Jan", kInvalid},
        {"Jan", kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

TEST_F(FeedDateTest, ReadsW3cDates) {
    const Case cases[] = {
        {"2006-01-10T12:34:56+09:00", "2006/01/10 21:34:56"},
        {"2006-01-10T12:34:56.789+09:00", "2006/01/10 21:34:56"},
        {"2006-01-10T12:34:56.789+09:00", "2006/01/10 12:34:56", "2006/01/10 15:00:00"},
        {"2006-01-10T12:34:56-05:00", "2006/01/10 07:34:56"},
        {"2006-01-10T02:00:00-05:00", "2006/01/09 21:00:00"},
        {"2006-01-10T12:00:00+09:00:30", "2006/01/10 21:00:30"},
        {"2006-01-10T12:34:56Z", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34:56.5Z", "2006/01/10 12:34:56"},
        {"2006-01-10T12:34", "2006/01/10 12:34:00"},
        {"2006-1-5T9:05", "2006/01/05 09:05:00"},
        {"2006-01-10 12:34:56", "2006/01/10 12:34:56"},
        {"2006-01-10", "2006/01/10 00:00:00"},
        {"12:34:56 2006-01-10", "2006/01/10 12:34:56"},
        // No calendar part, or one that cannot be read.
        {"12:00:00", kInvalid},
        {"10 jan 2006", kInvalid},
        {"", kInvalid},
        {"   ", kInvalid},
        {"2006-13-10T12:00:00", kInvalid},
        {"2006-01", kInvalid},
        {"20060110T123456", kInvalid},
        {"2006-01-10T25:00:00", kInvalid},
        // An offset that is not a clock time spoils the date instead of moving
        // it by a garbage amount.
        {"2006-01-10T12:34:56+0900", kInvalid},
        {"2006-01-10T12:34:56+09", kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

TEST_F(FeedDateTest, SurvivesHugeAndAbsurdTexts) {
    const std::string digits(100000, '9');
    const Case cases[] = {
        {"Tue, " + digits + " Jan " + digits + " " + digits + ":00 +" + digits, kInvalid},
        {"2006-01-10T" + digits + ":" + digits + "+" + digits, kInvalid},
        {digits + "-" + digits + "-" + digits, kInvalid},
        {std::string(100000, ','), kInvalid},
        {std::string(100000, 'T') + "2006-01-10", "2006/01/10 00:00:00"},
        {"Tue, 10 Jan 2006 12:34:56 GMT " + std::string(100000, 'x'), "2006/01/10 12:34:56"},
        {"Tue, 31 Dec 9999 23:00:00 +0900", "9999/12/31 23:00:00"},
        {"Tue, 01 Jan 0100 01:00:00 -0500", kInvalid},
        {std::string("2006-01-10\0T12:00", 17), kInvalid},
    };
    CheckFeedDates(std::begin(cases), std::end(cases));
}

TEST_F(FeedDateTest, TimeTextAcceptsOnlyItsForms) {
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
    const double second = 1.0 / 86400;
    EXPECT_EQ(NormalizeDateTime(base.AddDays(0.4 * second), false), base);
    EXPECT_EQ(NormalizeDateTime(base.AddDays(0.6 * second), false),
              DateTime::FromFields(2006, 1, 11, 0, 0, 0));
    EXPECT_EQ(NormalizeDateTime(base.AddDays(-0.4 * second), false), base);
    EXPECT_FALSE(NormalizeDateTime(base, true).IsValid());
    EXPECT_FALSE(NormalizeDateTime(DateTime(1e12, DateTime::Status::Valid), false).IsValid());
    EXPECT_FALSE(NormalizeDateTime(DateTime::Null(), false).IsValid());
}

}  // namespace
