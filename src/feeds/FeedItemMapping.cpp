/*
 * Copies the text of a feed item's or image's child elements into RssItem and FeedImage fields.
 * Element names are lower-cased (ASCII only) and then compared exactly, so the "dc:" prefix must
 * be written as it is listed. Text is trimmed first, and empty text leaves the field as it was. A
 * repeated element overwrites the earlier value. Dates go through ParseFeedDate.
 */
#include "FeedItemMapping.h"

#include <string_view>

#include "FeedDate.h"
#include "ImageCachePath.h"

namespace {

enum class ItemField { Title, Description, Link, Date, Genre, Author };

struct ElementField {
    std::string_view name;
    ItemField field;
};

// Several names can fill one field, e.g. both "pubdate" and "dc:date" set the date; each name
// appears once.
constexpr ElementField kItemElements[] = {
    {"title", ItemField::Title},      {"description", ItemField::Description},
    {"link", ItemField::Link},        {"pubdate", ItemField::Date},
    {"dc:date", ItemField::Date},     {"dc:subject", ItemField::Genre},
    {"category", ItemField::Genre},   {"publisher", ItemField::Author},
    {"webmaster", ItemField::Author}, {"dc:creator", ItemField::Author},
};

bool IsFeedBlank(char c) {
    // A space or any byte from tab (9) to carriage return (13): tab, newline, vertical tab, form
    // feed, carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string TrimFeedText(std::string text) {
    // The end is trimmed first so the start scan stops at it; an all-blank text gives "".
    std::size_t end = text.size();
    while (end > 0 && IsFeedBlank(text[end - 1])) --end;
    std::size_t start = 0;
    while (start < end && IsFeedBlank(text[start])) ++start;
    return text.substr(start, end - start);
}

std::string LowerAscii(std::string text) {
    // Bytes outside A-Z, including UTF-8 sequences, are kept unchanged.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void ApplyItemElement(const XmlNode& element, RssItem& item) {
    const std::string name = LowerAscii(element.Name());
    const ElementField* match = nullptr;
    for (const ElementField& e : kItemElements) {
        if (e.name == name) match = &e;
    }
    if (!match) return;  // the text of other elements is never read
    std::string text = TrimFeedText(element.Text());
    if (text.empty()) return;
    switch (match->field) {
        case ItemField::Title:
            item.title = std::move(text);
            break;
        case ItemField::Description:
            item.description = std::move(text);
            break;
        case ItemField::Link:
            item.link = std::move(text);
            break;
        case ItemField::Date:
            // ParseFeedDate expects trimmed text; an unreadable date stores an invalid DateTime
            // rather than keeping the old one.
            item.date = ParseFeedDate(text);
            break;
        case ItemField::Genre:
            item.genre = std::move(text);
            break;
        case ItemField::Author:
            item.author = std::move(text);
            break;
    }
}

void ApplyImageElement(const XmlNode& element, FeedImage& image) {
    const std::string name = LowerAscii(element.Name());
    if (name != "link" && name != "url") return;
    std::string text = TrimFeedText(element.Text());
    if (text.empty()) return;
    if (name == "link") {
        image.link = std::move(text);
    } else {
        // The cache path is taken from the text before the move empties it.
        image.localFile = ImageCachePath(text);
        image.url = std::move(text);
    }
}
