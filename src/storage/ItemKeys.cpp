#include "ItemKeys.h"

// Both keys are made for every item merged, so the date is written straight
// into the key (the same text as DateTime::Format).
std::string MakeItemKey(const RssItem& item) {
    std::string key;
    key.reserve(item.title.size() + 32);
    key.append("Title=").append(item.title).append(",Date=");
    item.date.AppendMinuteText(key);
    return key;
}

std::string MakeTitleTimeKey(const RssItem& item) {
    std::string key;
    key.reserve(item.title.size() + 20);
    key.append(item.title).append("\t");
    item.date.AppendSecondText(key);
    return key;
}

std::string FormatItemLine(const RssItem& item) {
    std::string line;
    line.reserve(item.siteName.size() + item.genre.size() + item.title.size() + item.link.size() +
                 item.description.size() + 96);
    line.append("<site>=\"").append(item.siteName);
    line.append("\",<date>=\"").append(item.date.Format(kMinuteFormat));
    line.append("\",<genre>=\"").append(item.genre);
    line.append("\",<title>=\"").append(item.title);
    // No comma between the link and the description: the list has always
    // been written this way and readers look tags up by name.
    line.append("\",<link>=\"").append(item.link);
    line.append("\"<description>=\"").append(item.description).append("\"");
    return line;
}
