#pragma once

#include <string>

#include "RssItem.h"

// "Title=<title>,Date=<yyyy/mm/dd hh:mm>": two items with the same key are the
// same item, so a headline re-dated within the same minute is not shown twice.
std::string MakeItemKey(const RssItem& item);

// "<title>\t<yyyy/mm/dd hh:mm:ss>": finds the info entry shown last again after
// the info list was rebuilt.
std::string MakeTitleTimeKey(const RssItem& item);

// The tagged one-line text the drop-down list keeps per headline:
// <site>="..",<date>="..",<genre>="..",<title>="..",<link>=".."<description>=".."
// Values are not escaped; ExtractTaggedValue reads each back up to its first
// double quote.
std::string FormatItemLine(const RssItem& item);
