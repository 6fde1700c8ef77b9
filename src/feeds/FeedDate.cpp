#include "FeedDate.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "storage/Clock.h"
#include "storage/NumberText.h"

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Longest representable time-zone span, in days.
constexpr double kMaxSpanDays = 3615897.0;

// A time-zone offset as the readers collect it. The flags are only ever set;
// a later offset in the same text replaces the span but keeps the flags.
struct Offset {
    bool present = false;
    bool negative = false;
    double days = 0.0;
    bool valid = true;
};

void SetSpan(Offset& offset, int hours, int minutes, int seconds) {
    const double days = seconds / 86400.0 + minutes / 1440.0 + hours / 24.0;
    offset.days = days;
    offset.valid = days >= -kMaxSpanDays && days <= kMaxSpanDays;
}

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
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (token == kMonths[i]) return static_cast<int>(i) + 1;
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

// "+hhmm" or "-hhmm"; any other zone leaves the offset at zero, and one
// without a sign leaves it unused.
Offset ReadRfc822Zone(std::string zone) {
    Offset offset;
    if (const std::size_t plus = zone.find('+'); plus != std::string::npos) {
        offset.present = true;
        zone.erase(plus, 1);
    }
    if (const std::size_t minus = zone.find('-'); minus != std::string::npos) {
        offset.present = true;
        offset.negative = true;
        zone.erase(minus, 1);
    }
    int hours = 0;
    int minutes = 0;
    if (zone.size() == 4) {
        hours = ParseDecimal(std::string_view(zone).substr(0, 2));
        minutes = ParseDecimal(std::string_view(zone).substr(2, 2));
    }
    SetSpan(offset, hours, minutes, 0);
    return offset;
}

// Moves the date by the offset unless that would put it later than now: a
// recent item whose offset was applied the wrong way round keeps the time as
// written. An offset that could not be read spoils the date.
DateTime ApplyOffset(const DateTime& date, const Offset& offset) {
    if (!offset.present) return date;
    if (!offset.valid) return DateTime::Invalid();
    const DateTime adjusted = date.AddDays(offset.negative ? -offset.days : offset.days);
    if (adjusted > Clock::Now()) return date;
    return adjusted;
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

}  // namespace

DateTime ParseFeedDate(std::string_view text) {
    for (const std::string_view month : kMonths) {
        if (text.find(month) != std::string_view::npos) return ParseRfc822Date(text);
    }
    return ParseW3cDate(text);
}

DateTime ParseRfc822Date(std::string_view text) {
    // The day of the week ends at the first comma.
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
        text.remove_prefix(comma + 1);
    }
    const std::vector<std::string> tokens = SplitTokens(text, ", ", 5);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    Offset offset;
    if (tokens.size() > 0) day = ParseDecimal(tokens[0]);
    if (tokens.size() > 1) month = MonthNumber(tokens[1]);
    if (tokens.size() > 2) year = ParseDecimal(tokens[2]);
    if (tokens.size() > 3) ReadClockFields(tokens[3], hour, minute, second);
    if (tokens.size() > 4) offset = ReadRfc822Zone(tokens[4]);

    const DateTime date =
        ApplyOffset(DateTime::FromFields(year, month, day, hour, minute, second), offset);
    return NormalizeDateTime(date, !date.IsValid());
}

DateTime ParseW3cDate(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Offset offset;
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
                offset.present = true;
                if (negative) offset.negative = true;
                int h = 0, m = 0, s = 0;
                if (ReadClockFields(std::string_view(token).substr(sign + 1), h, m, s)) {
                    SetSpan(offset, h, m, s);
                } else {
                    offset.valid = false;
                }
                token.erase(sign);
            }
            // Fractions of a second are dropped.
            if (const std::size_t dot = token.find('.'); dot != std::string::npos) {
                token.erase(dot);
            }
            ReadClockFields(token, hour, minute, second);
        } else if (token.find('-') != std::string::npos) {
            ReadDateFields(token, year, month, day);
        }
    }
    const DateTime date =
        ApplyOffset(DateTime::FromFields(year, month, day, hour, minute, second), offset);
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
