/*
 * Reads and writes the ticker's settings through one table that pairs each file key with a
 * TickerOption field by member pointer. ReadLines tries every key on every line that holds a "<"
 * and stores each non-empty value, then forces efxStyle to 1 and clamps with KeepUsable. SaveFile
 * clamps, sets oneline and writes all keys in table order as one atomic file. A key missing from
 * the file leaves its field as it was, so loading into a used record keeps earlier values. Apply
 * copies another record but keeps firstrun, nobanner and nozenkocom.
 */
#include "TickerOption.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "NumberText.h"
#include "TaggedValue.h"
#include "TextFile.h"

namespace {

// One key of the file, in the order the file is written. Exactly one of the
// two member pointers is set; `oneline` has its own rule.
struct OptionKey {
    std::string_view name;
    std::int32_t TickerOption::*number;
    std::string TickerOption::*text;
};

// The table order is the order of the saved lines. Only oneline has both pointers null; any other
// such key would need its own branch in StoreValue and would be saved with oneline's value.
constexpr OptionKey kKeys[] = {
    {"interval", &TickerOption::interval, nullptr},
    {"sound", nullptr, &TickerOption::sound},
    {"usesound", &TickerOption::usesound, nullptr},
    {"font", nullptr, &TickerOption::font},
    {"textcolor", &TickerOption::textcolor, nullptr},
    {"scrollspeed", &TickerOption::scrollspeed, nullptr},
    {"scrollstep", &TickerOption::scrollstep, nullptr},
    {"topmost", &TickerOption::topmost, nullptr},
    {"startup", &TickerOption::startup, nullptr},
    {"firstrun", &TickerOption::firstrun, nullptr},
    {"addupcheck", &TickerOption::addupcheck, nullptr},
    {"nobanner", &TickerOption::nobanner, nullptr},
    {"nozenkocom", &TickerOption::nozenkocom, nullptr},
    {"oneline", nullptr, nullptr},
    {"antialiaslevel", &TickerOption::antialiaslevel, nullptr},
    {"dropdown-width", &TickerOption::dropdownWidth, nullptr},
    {"dropdown-height", &TickerOption::dropdownHeight, nullptr},
    {"font-size", &TickerOption::fontSize, nullptr},
    {"back-color", &TickerOption::backColor, nullptr},
    {"efx-style", &TickerOption::efxStyle, nullptr},
    {"transparent", &TickerOption::transparent, nullptr},
    {"time-backcolor", &TickerOption::timeBackcolor, nullptr},
    {"sitename-disp", &TickerOption::sitenameDisp, nullptr},
    {"lcd-size", &TickerOption::lcdSize, nullptr},
    {"weather-area", nullptr, &TickerOption::weatherArea},
    {"disp-fortune", &TickerOption::dispFortune, nullptr},
};

// Example: nozenkocom="0" in the file still sets nozenkocom to 1, and nobanner="1" sets nobanner
// to 0.
void StoreValue(TickerOption& option, const OptionKey& key, const std::string& value) {
    // These three keys only record that the file holds them.
    if (key.name == "nobanner") {
        option.nobanner = 0;
    } else if (key.name == "nozenkocom") {
        option.nozenkocom = 1;
    } else if (key.name == "oneline") {
        option.oneline = true;
    } else if (key.text) {
        option.*key.text = value;
    } else {
        option.*key.number = ParseDecimal(value);
    }
}

}  // namespace

bool TickerOption::LoadFile(const std::string& path) {
    const auto lines = TextFile::ReadLines(path);
    if (!lines) return false;
    ReadLines(*lines);
    return true;
}

void TickerOption::ReadLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // A line without "<" can hold no tag and is skipped. When a key appears on several lines,
        // the last one wins.
        if (line.find("<") == std::string::npos) continue;
        for (const OptionKey& key : kKeys) {
            const std::string value = ExtractTaggedValue(key.name, line);
            if (!value.empty()) StoreValue(*this, key, value);
        }
    }
    efxStyle = 1;
    KeepUsable();
}

void TickerOption::KeepUsable() {
    // Example: interval 5 becomes 15, transparent 20 becomes 50, scrollspeed 1000 becomes 60,
    // scrollstep 0 becomes 1 and antialiaslevel 7 becomes 3; interval has no upper bound.
    if (interval < kMinInterval) interval = kMinInterval;
    // What the menu and the pages offer; a hand-edited file may hold values
    // that make the strip invisible (opacity 0), burn a core (speed 1000) or
    // never show a headline (a step of 0 or less).
    transparent = std::clamp(transparent, kMinTransparent, 100);
    scrollspeed = std::clamp(scrollspeed, 0, kMaxScrollSpeed);
    scrollstep = std::clamp(scrollstep, kMinScrollStep, kMaxScrollStep);
    antialiaslevel = std::clamp(antialiaslevel, 0, 3);
}

bool TickerOption::SaveFile(const std::string& path) {
    // The clamped values and oneline stay in this record even when the write fails.
    KeepUsable();
    oneline = true;
    std::string text;
    text.reserve(1024);
    for (const OptionKey& key : kKeys) {
        // Each key becomes a line such as <interval>="15"; WriteAtomically turns the "\n" into CR
        // LF.
        text.append("<").append(key.name).append(">=\"");
        if (key.text) {
            text.append(this->*key.text);
        } else {
            // oneline has no member pointer; it is written as 1 because it was just set.
            text.append(std::to_string(key.number ? this->*key.number : int{oneline}));
        }
        text.append("\"\n");
    }
    return TextFile::WriteAtomically(path, text);
}

void TickerOption::Apply(const TickerOption& other) {
    const auto keptFirstrun = firstrun;
    const auto keptNobanner = nobanner;
    const auto keptNozenkocom = nozenkocom;
    *this = other;
    firstrun = keptFirstrun;
    nobanner = keptNobanner;
    nozenkocom = keptNozenkocom;
}
