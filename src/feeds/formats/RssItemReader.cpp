#include "RssItemReader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FeedText.h"
#include "feeds/FeedDate.h"
#include "feeds/ImageCachePath.h"
#include "storage/AsciiText.h"

namespace {

enum class ItemField { Title, Description, Link, Date, Genre, Author };

struct ElementField {
    std::string_view name;
    ItemField field;
};

constexpr ElementField kItemElements[] = {
    {"title", ItemField::Title},      {"description", ItemField::Description},
    {"link", ItemField::Link},        {"pubdate", ItemField::Date},
    {"dc:date", ItemField::Date},     {"dc:subject", ItemField::Genre},
    {"category", ItemField::Genre},   {"publisher", ItemField::Author},
    {"webmaster", ItemField::Author}, {"dc:creator", ItemField::Author},
};

// Applies `apply` to the element and every descendant element, in document order.
template <typename Apply>
void ForEachElement(const XmlNode& root, Apply&& apply) {
    // An explicit stack: the walk's depth never depends on the call stack.
    std::vector<XmlNode> pending{root};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        if (!node.IsElement()) continue;
        apply(node);
        if (!node.HasChildNodes()) continue;
        const std::vector<XmlNode> children = node.ChildNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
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
        image.localFile = ImageCachePath(text);
        image.url = std::move(text);
    }
}

RssItem ReadItem(const XmlNode& element) {
    RssItem item;
    ForEachElement(element, [&](const XmlNode& e) { ApplyItemElement(e, item); });
    return item;
}

FeedImage ReadImage(const XmlNode& element) {
    FeedImage image;
    ForEachElement(element, [&](const XmlNode& e) { ApplyImageElement(e, image); });
    return image;
}

}  // namespace

FeedContent RssItemReader::Read(const XmlDocument& document, bool withImages) {
    FeedContent content;
    for (const XmlNode& element : document.ElementsByTagName("item"))
        content.items.push_back(ReadItem(element));
    if (withImages) {
        for (const XmlNode& element : document.ElementsByTagName("image"))
            content.images.push_back(ReadImage(element));
    }
    return content;
}
