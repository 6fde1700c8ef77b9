/*
 * Converts between the stored day count and calendar fields. FromFields turns the date into a
 * civil day number, shifts it to the 1899-12-30 epoch, then adds the time of day, or subtracts it
 * before the epoch. ToFields reverses this, rounding to the second, and Format and the Append
 * methods print those fields. AddDays and the orderings work on a linear time line, because
 * negative values store their fraction the other way round.
 */
#include "DateTime.h"

#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// 0001-01-01 .. 9999-12-31 are representable; the files only ever use 100 and up.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
// Days between 0000-03-01 (the civil-calendar origin below) and 1899-12-30.
constexpr std::int64_t kEpochShift = 693899;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Proleptic Gregorian day numbers (H. Hinnant's algorithms), relative to 0000-03-01.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day is the last day of a year; January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1: March 1 gives 0, and February 29 gives (153·11+2)/5 +
    // 28 = 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe);
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // The era is floored for negative day numbers. Each 400-year era has 146097 days.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The three divisions remove the era's leap days, giving the year of the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // The year goes back to a January start: January and February add one.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Position on a linear time line, and back: stored negative values keep the
// time of day as a positive fraction.
double ToLinear(double days) {
    // Example: -1.25 (1899-12-29 06:00) gives -1 - (-0.25) = -0.75, that is 18 hours before the
    // epoch.
    if (days >= 0) return days;
    const double whole = std::trunc(days);
    return whole - (days - whole);
}

double FromLinear(double linear) {
    if (linear >= 0) return linear;
    // The inverse: -0.75 floors to -1 and gives -1 - 0.25 = -1.25.
    const double whole = std::floor(linear);
    return whole - (linear - whole);
}

void AppendNumber(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

constexpr std::string_view kInvalidText = "Invalid DateTime";

// Two digits of `value` (0 .. 99) at `at`.
void WriteTwoDigits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// "yyyy/mm/dd hh:mm" and, with seconds, ":ss"; every field of a valid date
// fits its width.
void AppendFields(std::string& out, const DateTime::Fields& f, bool withSeconds) {
    char text[19] = {'0', '0', '0', '0', '/', '0', '0', '/', '0', '0',
                     ' ', '0', '0', ':', '0', '0', ':', '0', '0'};
    // The year is written as two halves: 2024 gives "20" and "24", and year 100 gives "0100".
    WriteTwoDigits(text, f.year / 100);
    WriteTwoDigits(text + 2, f.year % 100);
    WriteTwoDigits(text + 5, f.month);
    WriteTwoDigits(text + 8, f.day);
    WriteTwoDigits(text + 11, f.hour);
    WriteTwoDigits(text + 14, f.minute);
    WriteTwoDigits(text + 17, f.second);
    // Without seconds only the first 16 characters are kept.
    out.append(text, withSeconds ? 19 : 16);
}

}  // namespace

DateTime DateTime::FromFields(int year, int month, int day, int hour, int minute, int second) {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return Invalid();
    }
    const std::int64_t dayNumber =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochShift;
    // Before the epoch the time of day is subtracted, so it stays a positive fraction: 1899-12-29
    // 06:00 gives -1 - 0.25 = -1.25.
    const double timeOfDay = (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    const double value = dayNumber >= 0 ? static_cast<double>(dayNumber) + timeOfDay
                                        : static_cast<double>(dayNumber) - timeOfDay;
    return DateTime(value, Status::Valid);
}

DateTime DateTime::FromFields(const Fields& f) {
    return FromFields(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

DateTime DateTime::FromUtcTime(std::time_t t) {
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return Invalid();
    return FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

DateTime DateTime::FromLocalTime(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return Invalid();
    return FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

bool DateTime::ToFields(Fields& out) const {
    if (status_ != Status::Valid || !std::isfinite(days_)) return false;
    // Bounds of the years 100 .. 9999 (one second of slack for rounding).
    if (days_ < -657435.0 || days_ > 2958466.0) return false;
    double whole = std::trunc(days_);
    auto seconds =
        static_cast<std::int64_t>(std::llround(std::fabs(days_ - whole) * kSecondsPerDay));
    // Rounding can reach a full day: 0.9999999999 rounds to 86400 s, which becomes whole 1 at
    // 00:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days_ < 0 ? -1.0 : 1.0;
    }
    Fields f;
    CivilFromDays(static_cast<std::int64_t>(whole) + kEpochShift, f.year, f.month, f.day);
    // The second of slack can put the result just outside the allowed years, so the year is
    // checked again.
    if (f.year < kMinYear || f.year > kMaxYear) return false;
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    out = f;
    return true;
}

std::string DateTime::Format(std::string_view pattern) const {
    if (status_ == Status::Null) return {};
    Fields f;
    if (!ToFields(f)) return std::string(kInvalidText);
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' at the very end of the pattern is copied as it is.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
            case 'Y':
                AppendNumber(out, f.year, 4);
                break;
            case 'm':
                AppendNumber(out, f.month, 2);
                break;
            case 'd':
                AppendNumber(out, f.day, 2);
                break;
            case 'H':
                AppendNumber(out, f.hour, 2);
                break;
            case 'M':
                AppendNumber(out, f.minute, 2);
                break;
            case 'S':
                AppendNumber(out, f.second, 2);
                break;
            case '%':
                out += '%';
                break;
            // An unknown directive is kept with its percent sign: "%x" stays "%x".
            default:
                out += '%';
                out += pattern[i];
        }
    }
    return out;
}

void DateTime::AppendMinuteText(std::string& out) const {
    if (status_ == Status::Null) return;
    Fields f;
    if (!ToFields(f)) {
        out.append(kInvalidText);
        return;
    }
    AppendFields(out, f, false);
}

void DateTime::AppendSecondText(std::string& out) const {
    if (status_ == Status::Null) return;
    Fields f;
    if (!ToFields(f)) {
        out.append(kInvalidText);
        return;
    }
    AppendFields(out, f, true);
}

DateTime DateTime::AddDays(double span) const {
    // An invalid or null date comes back unchanged.
    if (status_ != Status::Valid) return *this;
    // The span is added on the linear line. For example -1.25 + 1 becomes -0.75 + 1 = 0.25, that
    // is 1899-12-30 06:00; adding the raw value would give -0.25.
    return DateTime(FromLinear(ToLinear(days_) + span), Status::Valid);
}

bool operator==(const DateTime& a, const DateTime& b) {
    // Two null dates are equal, and a null date equals nothing else. An invalid date is not equal
    // even to itself.
    if (a.status_ == DateTime::Status::Null || b.status_ == DateTime::Status::Null)
        return a.status_ == b.status_;
    return a.IsValid() && b.IsValid() && a.days_ == b.days_;
}

bool operator<(const DateTime& a, const DateTime& b) {
    if (a.status_ == DateTime::Status::Invalid || b.status_ == DateTime::Status::Invalid)
        return false;
    // The values are compared on the linear line. So -1.25 (06:00) counts as later than -1.0
    // (00:00) on the same day, though the raw value is smaller.
    return ToLinear(a.days_) < ToLinear(b.days_);
}

bool operator<=(const DateTime& a, const DateTime& b) {
    if (a.status_ == DateTime::Status::Invalid || b.status_ == DateTime::Status::Invalid)
        return false;
    return ToLinear(a.days_) <= ToLinear(b.days_);
}
