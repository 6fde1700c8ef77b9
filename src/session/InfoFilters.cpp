/*
 * Drops the sponsor info entries the user filtered out: weather entries by an area substring of
 * the title, fortune entries by sign bits.
 */
#include "InfoFilters.h"

#include <string>

bool KeepsInfoEntry(const RssItem& item, std::string_view weatherArea, std::int32_t fortuneMask) {
    if (item.siteName == kWeatherSiteName)
        return weatherArea == kAllWeatherAreas || item.title.find(weatherArea) != std::string::npos;
    if (item.siteName == kFortuneSiteName) {
        for (std::size_t bit = 0; bit < kZodiacSignNames.size(); ++bit) {
            // With mask 0b10, a title naming the first sign is dropped, one naming only the second
            // is kept, and one naming no sign stays.
            if ((fortuneMask & (1 << bit)) == 0 &&
                item.title.find(kZodiacSignNames[bit]) != std::string::npos)
                return false;
        }
    }
    return true;
}

int FilterInfoList(ItemList& info, std::string_view weatherArea, std::int32_t fortuneMask) {
    int removed = 0;
    // Walking backwards means RemoveAt only shifts entries that have already been checked.
    for (int i = info.GetCount() - 1; i >= 0; --i) {
        if (KeepsInfoEntry(info.items()[i], weatherArea, fortuneMask)) continue;
        info.RemoveAt(i);
        ++removed;
    }
    return removed;
}
