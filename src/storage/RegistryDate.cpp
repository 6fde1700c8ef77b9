/*
 * Parses a registry date with a cursor reader: each helper moves the shared position only past
 * what it accepts, and any mismatch gives an invalid date. No range is checked here; the read
 * numbers go to DateTime::FromFields as they are.
 */
#include "RegistryDate.h"

namespace {

// Reads `minDigits` to `maxDigits` decimal digits at `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    // At most maxDigits digits are taken, so "20245/1/1" gives year 2024 and leaves pos on the
    // '5', which the separator test then rejects.
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

bool ReadChar(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

DateTime ParseRegistryDate(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    DateTime::Fields f;
    std::size_t pos = 0;
    // A bare year with nothing after it is rejected here.
    if (!ReadNumber(text, pos, 4, 4, f.year) || pos >= text.size()) return DateTime::Invalid();
    // The first separator must be repeated, so "2024/03-05" fails at the second ReadChar.
    const char separator = text[pos];
    if (separator != '/' && separator != '-') return DateTime::Invalid();
    ++pos;
    if (!ReadNumber(text, pos, 1, 2, f.month) || !ReadChar(text, pos, separator) ||
        !ReadNumber(text, pos, 1, 2, f.day)) {
        return DateTime::Invalid();
    }
    // A date without a time leaves hour, minute and second at their Fields defaults.
    if (pos < text.size()) {
        // A non-blank right after the day, as in "2024/3/5x", is rejected.
        if (!IsBlank(text[pos])) return DateTime::Invalid();
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (!ReadNumber(text, pos, 1, 2, f.hour) || !ReadChar(text, pos, ':') ||
            !ReadNumber(text, pos, 1, 2, f.minute)) {
            return DateTime::Invalid();
        }
        // Seconds are optional, but anything after the minutes must be ":" and one or two digits.
        if (pos < text.size() &&
            (!ReadChar(text, pos, ':') || !ReadNumber(text, pos, 1, 2, f.second))) {
            return DateTime::Invalid();
        }
        // A third seconds digit, as in "12:34:567", is left over and rejected here.
        if (pos != text.size()) return DateTime::Invalid();
    }
    return DateTime::FromFields(f);
}
