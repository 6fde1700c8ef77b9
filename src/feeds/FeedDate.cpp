#include "FeedDate.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "storage/AsciiText.h"
#include "storage/NumberText.h"

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Zone names whose offsets from UTC are fixed by definition, in hours east.
struct NamedZone {
    std::string_view name;
    int hours;
};
constexpr std::array<NamedZone, 13> kNamedZones = {{{"UT", 0},
                                                    {"GMT", 0},
                                                    {"UTC", 0},
                                                    {"Z", 0},
                                                    {"EST", -5},
                                                    {"EDT", -4},
                                                    {"CST", -6},
                                                    {"CDT", -5},
                                                    {"MST", -7},
                                                    {"MDT", -6},
                                                    {"PST", -8},
                                                    {"PDT", -7},
                                                    {"JST", 9}}};

// 1970-01-01 in DateTime's count of days.
constexpr std::int64_t kUnixEpochDay = 25569;

// The zone a date was written in, as the readers find it.
struct Zone {
    enum class Kind { None, Offset, Unreadable };
    Kind kind = Kind::None;
    int seconds = 0;  // east of UTC

    static Zone East(int seconds) { return {Kind::Offset, seconds}; }
    static Zone Unreadable() { return {Kind::Unreadable, 0}; }
};

// Splits at any of `separators`; runs of them count as one and leading ones
// are skipped, so the first empty token is the end of the text. Stops after
// `maxTokens` tokens.
std::vector<std::string> SplitTokens(std::string_view text, std::string_view separators,
                                     std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (tokens.size() < maxTokens) {
        pos = text.find_first_not_of(separators, pos);
        if (pos == std::string_view::npos) break;
        std::size_t end = text.find_first_of(separators, pos);
        if (end == std::string_view::npos) end = text.size();
        tokens.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// 1 to 12 for an exact month abbreviation, 0 for anything else.
int MonthNumber(std::string_view token) {
    if (token.size() != 3) return 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        const std::string_view month = kMonths[i];
        if (token[0] == month[0] && token[1] == month[1] && token[2] == month[2])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Hour, minute and second of a clock text; each -1 when it cannot be read.
bool ReadClockFields(std::string_view text, int& hour, int& minute, int& second) {
    DateTime::Fields f;
    if (!ParseTimeText(text).ToFields(f)) {
        hour = minute = second = -1;
        return false;
    }
    hour = f.hour;
    minute = f.minute;
    second = f.second;
    return true;
}

// Year, month and day of a calendar text; each -1 when it cannot be read.
void ReadDateFields(std::string_view text, int& year, int& month, int& day) {
    DateTime::Fields f;
    if (!ParseTimeText(text).ToFields(f)) {
        year = month = day = -1;
        return;
    }
    year = f.year;
    month = f.month;
    day = f.day;
}

// A cursor over the fixed forms of ParseTimeText.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Between minDigits and maxDigits decimal digits (never more than 4, so
    // the value cannot overflow).
    bool Number(std::size_t minDigits, std::size_t maxDigits, int& value) {
        std::size_t n = 0;
        int v = 0;
        while (n < maxDigits && pos_ + n < text_.size() && text_[pos_ + n] >= '0' &&
               text_[pos_ + n] <= '9') {
            v = v * 10 + (text_[pos_ + n] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        pos_ += n;
        value = v;
        return true;
    }

    bool Skip(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool AtEnd() const { return pos_ == text_.size(); }

    // h:mm or hh:mm with optional :ss, then an optional "Z".
    bool Clock(int& hour, int& minute, int& second) {
        second = 0;
        if (!Number(1, 2, hour) || !Skip(':') || !Number(2, 2, minute)) return false;
        if (Skip(':') && !Number(2, 2, second)) return false;
        Skip('Z');
        return true;
    }

    // yyyy-m-d or yyyy/m/d, the same separator twice.
    bool Date(int& year, int& month, int& day) {
        if (!Number(4, 4, year)) return false;
        char separator = '-';
        if (!Skip(separator)) {
            separator = '/';
            if (!Skip(separator)) return false;
        }
        return Number(1, 2, month) && Skip(separator) && Number(1, 2, day);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The text after an offset's sign: hhmm, hh, or a clock h:mm[:ss] as ParseTimeText reads it,
// with hours up to 23.
bool ReadOffsetSeconds(std::string_view text, int& seconds) {
    int hours = 0, minutes = 0, secs = 0;
    Scanner digits(text);
    const bool compact = digits.Number(2, 2, hours) &&
                         (digits.AtEnd() || (digits.Number(2, 2, minutes) && digits.AtEnd()));
    if (!compact && !ReadClockFields(text, hours, minutes, secs)) return false;
    if (hours > 23 || minutes > 59) return false;
    seconds = hours * 3600 + minutes * 60 + secs;
    return true;
}

// The fifth token of an RFC 822 date: a signed offset ("+0900", "+09:00") or a zone name
// from kNamedZones. Anything else, an offset that cannot be read included, is no zone: the
// date stays as written, as it always did for this reader.
Zone ReadRfc822Zone(std::string_view token) {
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        int seconds = 0;
        if (!ReadOffsetSeconds(token.substr(1), seconds)) return {};
        return Zone::East(token[0] == '-' ? -seconds : seconds);
    }
    for (const NamedZone& zone : kNamedZones) {
        if (EqualsNoCase(token, zone.name)) return Zone::East(zone.hours * 3600);
    }
    return {};
}

// The wall-clock time `date` of `zone` as the machine's local time at that instant, so that
// the same text gives the same value whenever it is read. The C library applies the local
// zone's rules (daylight saving included); a result outside the years 100 to 9999 is invalid.
DateTime ToLocalTime(const DateTime& date, const Zone& zone) {
    if (zone.kind == Zone::Kind::None) return date;
    if (zone.kind == Zone::Kind::Unreadable) return DateTime::Invalid();
    DateTime::Fields f;
    if (!date.ToFields(f)) return DateTime::Invalid();
    // Midnight of a valid date is a whole number of days, negative before 1899-12-30.
    const auto day = static_cast<std::int64_t>(DateTime::FromFields(f.year, f.month, f.day).days());
    const std::int64_t utc =
        (day - kUnixEpochDay) * 86400 + f.hour * 3600 + f.minute * 60 + f.second - zone.seconds;
    // Only a 32-bit time_t can fall short of the years 100 to 9999.
    if (utc < std::numeric_limits<std::time_t>::min() ||
        utc > std::numeric_limits<std::time_t>::max()) {
        return DateTime::Invalid();
    }
    return DateTime::FromLocalTime(static_cast<std::time_t>(utc));
}

// --- The common shapes, read without the general readers ---------------------
//
// Nearly every feed writes its dates in one of a few fixed shapes. These read
// exactly those shapes, with every field in range, and give what the full
// readers give for them; anything else (other spacing, an unknown zone name, a
// field out of range) is left to the full readers. Equality is tested over
// generated texts in FeedDateTest.

// Whether one of the month abbreviations occurs anywhere in the text.
bool ContainsMonthName(std::string_view text) {
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        // Every abbreviation starts with one of these capitals.
        switch (text[i]) {
            case 'J':
            case 'F':
            case 'M':
            case 'A':
            case 'S':
            case 'O':
            case 'N':
            case 'D':
                if (MonthNumber(text.substr(i, 3)) != 0) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// A cursor that reads fixed-width fields.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    bool Skip(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }

    // Exactly `width` decimal digits.
    bool Digits(std::size_t width, int& value) {
        if (text_.size() - pos_ < width) return false;
        int v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pos_ += width;
        value = v;
        return true;
    }

    // One or two digits.
    bool ShortNumber(int& value) {
        if (!Digits(1, value)) return false;
        int next = 0;
        if (Digits(1, next)) value = value * 10 + next;
        return true;
    }

    // Passes over any number of digits; how many.
    std::size_t SkipDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        return pos_ - start;
    }

    std::string_view Rest() const { return text_.substr(pos_); }
    void Take(std::size_t n) { pos_ += n; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// "hh:mm" or "hh:mm:ss", in range.
bool ReadCommonClock(FieldReader& in, int& hour, int& minute, int& second) {
    second = 0;
    if (!in.Digits(2, hour) || !in.Skip(':') || !in.Digits(2, minute)) return false;
    if (in.Skip(':') && !in.Digits(2, second)) return false;
    return hour <= 23 && minute <= 59 && second <= 59;
}

// The written time, or that instant in local time when a zone was given; the
// same steps as ToLocalTime and NormalizeDateTime take for fields in range.
bool CommonResult(int year, int month, int day, int hour, int minute, int second, const Zone& zone,
                  DateTime& out) {
    if (zone.kind == Zone::Kind::None) {
        out = DateTime::FromFields(year, month, day, hour, minute, second);
        return out.IsValid();
    }
    const DateTime midnight = DateTime::FromFields(year, month, day);
    if (!midnight.IsValid()) return false;
    const std::int64_t utc = (static_cast<std::int64_t>(midnight.days()) - kUnixEpochDay) * 86400 +
                             hour * 3600 + minute * 60 + second - zone.seconds;
    if (utc < std::numeric_limits<std::time_t>::min() ||
        utc > std::numeric_limits<std::time_t>::max()) {
        return false;
    }
    out = DateTime::FromLocalTime(static_cast<std::time_t>(utc));
    return true;
}

// «[anything,][ ]d[d] Mmm yyyy hh:mm[:ss][ zone]», the zone "+hhmm", "-hhmm" or
// a name from kNamedZones.
bool ReadCommonRfc822Date(std::string_view text, DateTime& out) {
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
        text.remove_prefix(comma + 1);
    }
    FieldReader in(text);
    in.Skip(' ');
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!in.ShortNumber(day) || !in.Skip(' ')) return false;
    const int month = in.Rest().size() >= 3 ? MonthNumber(in.Rest().substr(0, 3)) : 0;
    if (month == 0) return false;
    in.Take(3);
    if (!in.Skip(' ') || !in.Digits(4, year) || !in.Skip(' ')) return false;
    if (!ReadCommonClock(in, hour, minute, second)) return false;
    Zone zone;
    if (!in.AtEnd()) {
        if (!in.Skip(' ')) return false;
        const char sign = in.Peek();
        if (sign == '+' || sign == '-') {
            in.Take(1);
            int hours = 0, minutes = 0;
            if (!in.Digits(2, hours) || !in.Digits(2, minutes) || !in.AtEnd() || hours > 23 ||
                minutes > 59)
                return false;
            const int seconds = hours * 3600 + minutes * 60;
            zone = Zone::East(sign == '-' ? -seconds : seconds);
        } else {
            const std::string_view name = in.Rest();
            const NamedZone* found = nullptr;
            for (const NamedZone& z : kNamedZones) {
                if (EqualsNoCase(name, z.name)) {
                    found = &z;
                    break;
                }
            }
            if (!found) return false;
            zone = Zone::East(found->hours * 3600);
        }
    }
    return CommonResult(year, month, day, hour, minute, second, zone, out);
}

// «yyyy-mm-dd» alone, or followed by "T" (or a blank) and «hh:mm[:ss[.f…]]»
// with an optional "Z", "+hh:mm", "+hhmm" or "+hh" (or "-").
bool ReadCommonW3cDate(std::string_view text, DateTime& out) {
    FieldReader in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!in.Digits(4, year) || !in.Skip('-') || !in.Digits(2, month) || !in.Skip('-') ||
        !in.Digits(2, day))
        return false;
    Zone zone;
    if (!in.AtEnd()) {
        if (!in.Skip('T') && !in.Skip(' ')) return false;
        if (!ReadCommonClock(in, hour, minute, second)) return false;
        // The fraction of a second is dropped.
        if (in.Skip('.') && in.SkipDigits() == 0) return false;
        const char sign = in.Peek();
        if (in.Skip('Z')) {
            zone = Zone::East(0);
        } else if (sign == '+' || sign == '-') {
            in.Take(1);
            int hours = 0, minutes = 0;
            if (!in.Digits(2, hours)) return false;
            if (!in.AtEnd()) {
                in.Skip(':');
                if (!in.Digits(2, minutes)) return false;
            }
            if (hours > 23 || minutes > 59) return false;
            const int seconds = hours * 3600 + minutes * 60;
            zone = Zone::East(sign == '-' ? -seconds : seconds);
        }
        if (!in.AtEnd()) return false;
    }
    return CommonResult(year, month, day, hour, minute, second, zone, out);
}

}  // namespace

DateTime ParseFeedDate(std::string_view text) {
    // A text of the common RFC 822 shape holds a month name and one of the
    // common W3C shape cannot, so either shortcut agrees with the choice below.
    DateTime date;
    if (ReadCommonRfc822Date(text, date) || ReadCommonW3cDate(text, date)) return date;
    return ContainsMonthName(text) ? ReadRfc822DateInFull(text) : ReadW3cDateInFull(text);
}

DateTime ParseRfc822Date(std::string_view text) {
    DateTime date;
    return ReadCommonRfc822Date(text, date) ? date : ReadRfc822DateInFull(text);
}

DateTime ParseW3cDate(std::string_view text) {
    DateTime date;
    return ReadCommonW3cDate(text, date) ? date : ReadW3cDateInFull(text);
}

DateTime ReadRfc822DateInFull(std::string_view text) {
    // The day of the week ends at the first comma.
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
        text.remove_prefix(comma + 1);
    }
    const std::vector<std::string> tokens = SplitTokens(text, ", ", 5);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    Zone zone;
    if (tokens.size() > 0) day = ParseDecimal(tokens[0]);
    if (tokens.size() > 1) month = MonthNumber(tokens[1]);
    if (tokens.size() > 2) year = ParseDecimal(tokens[2]);
    if (tokens.size() > 3) ReadClockFields(tokens[3], hour, minute, second);
    if (tokens.size() > 4) zone = ReadRfc822Zone(tokens[4]);

    const DateTime date =
        ToLocalTime(DateTime::FromFields(year, month, day, hour, minute, second), zone);
    return NormalizeDateTime(date, !date.IsValid());
}

DateTime ReadW3cDateInFull(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Zone zone;  // the last one in the text counts
    for (std::string token : SplitTokens(text, ",T ", std::numeric_limits<std::size_t>::max())) {
        if (token.find(':') != std::string::npos) {
            // The offset follows a "+", or else a "-".
            std::size_t sign = token.find('+');
            bool negative = false;
            if (sign == std::string::npos) {
                sign = token.find('-');
                negative = sign != std::string::npos;
            }
            if (sign != std::string::npos) {
                int seconds = 0;
                zone = ReadOffsetSeconds(std::string_view(token).substr(sign + 1), seconds)
                           ? Zone::East(negative ? -seconds : seconds)
                           : Zone::Unreadable();
                token.erase(sign);
            }
            // Fractions of a second are dropped.
            std::string fraction;
            if (const std::size_t dot = token.find('.'); dot != std::string::npos) {
                fraction = token.substr(dot);
                token.erase(dot);
            }
            // Without an offset, a "Z" after the seconds or their fraction is UTC (the clock
            // reader itself skips it).
            if (sign == std::string::npos && ((!token.empty() && token.back() == 'Z') ||
                                              (!fraction.empty() && fraction.back() == 'Z'))) {
                zone = Zone::East(0);
            }
            ReadClockFields(token, hour, minute, second);
        } else if (token.find('-') != std::string::npos) {
            ReadDateFields(token, year, month, day);
        }
    }
    const DateTime date =
        ToLocalTime(DateTime::FromFields(year, month, day, hour, minute, second), zone);
    return NormalizeDateTime(date, !date.IsValid());
}

DateTime ParseTimeText(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Scanner date(text);
    if (date.Date(year, month, day)) {
        if (date.Skip(' ') && !date.Clock(hour, minute, second)) return DateTime::Invalid();
        if (!date.AtEnd()) return DateTime::Invalid();
        return DateTime::FromFields(year, month, day, hour, minute, second);
    }
    Scanner clock(text);
    if (clock.Clock(hour, minute, second) && clock.AtEnd()) {
        return DateTime::FromFields(1899, 12, 30, hour, minute, second);
    }
    return DateTime::Invalid();
}

DateTime NormalizeDateTime(const DateTime& value, bool invalid) {
    DateTime::Fields fields;
    if (invalid || !value.ToFields(fields)) return DateTime::Invalid();
    return DateTime::FromFields(fields);
}
