#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// A calendar date and time as days since 1899-12-30 00:00 (the fraction is the
// time of day), with a status. Values before the epoch keep the time of day as
// a positive fraction behind a negative day number (-1.25 is 1899-12-29 06:00),
// the way the stored files were always read.
class DateTime {
public:
    enum class Status { Valid, Invalid, Null };

    struct Fields {
        int year = 1899;
        int month = 12;
        int day = 30;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    // 0.0, valid: 1899-12-30 00:00:00.
    DateTime() = default;
    DateTime(double days, Status status) : days_(days), status_(status) {}

    static DateTime Invalid() { return DateTime(0.0, Status::Invalid); }
    static DateTime Null() { return DateTime(0.0, Status::Null); }

    // Invalid unless every field is in range (years 100 to 9999).
    static DateTime FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0);
    static DateTime FromFields(const Fields& f);
    // A calendar time in seconds since 1970, read as UTC or as local time.
    static DateTime FromUtcTime(std::time_t t);
    static DateTime FromLocalTime(std::time_t t);

    double days() const { return days_; }
    Status status() const { return status_; }
    bool IsValid() const { return status_ == Status::Valid; }

    // Splits a valid value into its fields, rounded to the second. False when
    // the date is not valid or lies outside the years 100 to 9999.
    bool ToFields(Fields& out) const;

    // Knows %Y %m %d %H %M %S and %%; other characters are copied. An invalid
    // date gives "Invalid DateTime", a null one an empty text.
    std::string Format(std::string_view pattern) const;
    // Appends Format(kMinuteFormat) or Format(kSecondFormat) to `out`, written
    // digit by digit: every item key of every feed takes one.
    void AppendMinuteText(std::string& out) const;
    void AppendSecondText(std::string& out) const;

    // Plus or minus a span in days; the status is kept.
    DateTime AddDays(double span) const;

    // Equal when both are valid with the same value or both are null; an
    // invalid date equals nothing. Orderings involving an invalid date are false.
    friend bool operator==(const DateTime& a, const DateTime& b);
    friend bool operator!=(const DateTime& a, const DateTime& b) { return !(a == b); }
    friend bool operator<(const DateTime& a, const DateTime& b);
    friend bool operator>(const DateTime& a, const DateTime& b) { return b < a; }
    friend bool operator<=(const DateTime& a, const DateTime& b);
    friend bool operator>=(const DateTime& a, const DateTime& b) { return b <= a; }

private:
    double days_ = 0.0;
    Status status_ = Status::Valid;
};

// The formats of the item keys and of the stored files.
inline constexpr std::string_view kMinuteFormat = "%Y/%m/%d %H:%M";
inline constexpr std::string_view kSecondFormat = "%Y/%m/%d %H:%M:%S";
