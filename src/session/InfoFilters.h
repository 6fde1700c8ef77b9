#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/ItemList.h"
#include "storage/RssItem.h"

// Which sponsor entries the info line leaves out, by the user's choices: a
// weather entry for an area other than the chosen one, and a fortune entry
// that names a sign the user switched off.

// The twelve zodiac signs in the order of their bits in the fortune mask
// (TickerOption::dispFortune): bit 0 is the first name.
inline constexpr std::array<std::string_view, 12> kZodiacSignNames = {
    "おひつじ座", "おうし座", "ふたご座", "かに座", "しし座",     "おとめ座",
    "てんびん座", "さそり座", "いて座",   "やぎ座", "みずがめ座", "うお座"};

// The site names the portal gives its weather and fortune entries.
inline constexpr std::string_view kWeatherSiteName = "zidevu";
inline constexpr std::string_view kFortuneSiteName = "ruvireva";
// The weather area that keeps every weather entry.
inline constexpr std::string_view kAllWeatherAreas = "全地域";

// False for a weather entry whose title does not contain the area (unless
// every area is chosen), and for a fortune entry whose title contains the
// name of a sign whose bit in `fortuneMask` is clear. Other entries are kept.
bool KeepsInfoEntry(const RssItem& item, std::string_view weatherArea, std::int32_t fortuneMask);

// Removes the entries KeepsInfoEntry refuses, walking from the last entry to
// the first; returns how many went.
int FilterInfoList(ItemList& info, std::string_view weatherArea, std::int32_t fortuneMask);
