#pragma once

#include <string>
#include <string_view>

#include "storage/DateTime.h"
#include "storage/RssItem.h"

// A row of the headline drop-down list keeps its item as one tagged line of
// text (FormatItemLine) and is read back from it when drawn or opened.
namespace FeedListRow {

std::string LineFor(const RssItem& item);
// The site name, date (to the minute), genre, title, link and description of
// a row's line. Each value reads up to its first double quote; a missing tag
// gives an empty value and an unreadable date an invalid one.
RssItem ItemFrom(std::string_view line);
// What the date column shows: "yyyy/mm/dd hh:mm" for a valid date later than
// the year 2000, else nothing (items without a real date carry 1899 or 2000).
std::string DateColumn(const DateTime& date);

}  // namespace FeedListRow
