#include "ItemKeys.h"

std::string MakeItemKey(const RssItem& item) {
    const std::string date = item.date.Format(kMinuteFormat);
    std::string key;
    key.reserve(item.title.size() + date.size() + 12);
    key.append("Title=").append(item.title).append(",Date=").append(date);
    return key;
}

std::string MakeTitleTimeKey(const RssItem& item) {
    const std::string date = item.date.Format(kSecondFormat);
    std::string key;
    key.reserve(item.title.size() + date.size() + 1);
    key.append(item.title).append("\t").append(date);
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
