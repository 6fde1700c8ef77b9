#include "RssItemReader.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "FeedText.h"
#include "feeds/FeedDate.h"
#include "feeds/ImageCachePath.h"

namespace {

enum class Field : std::uint8_t {
    None,
    Title,
    Description,
    Link,
    Date,
    Genre,
    Author,
    ImageLink,
    ImageUrl
};

struct ElementField {
    std::string_view name;  // in lower case
    Field field;
};

constexpr ElementField kItemElements[] = {
    {"title", Field::Title},      {"description", Field::Description},
    {"link", Field::Link},        {"pubdate", Field::Date},
    {"dc:date", Field::Date},     {"dc:subject", Field::Genre},
    {"category", Field::Genre},   {"publisher", Field::Author},
    {"webmaster", Field::Author}, {"dc:creator", Field::Author},
};

constexpr ElementField kImageElements[] = {
    {"link", Field::ImageLink},
    {"url", Field::ImageUrl},
};

// Elements that start an item or a channel image; names compare exactly.
constexpr std::string_view kItem = "item";
constexpr std::string_view kImage = "image";

template <std::size_t N>
Field FindField(const XmlName& name, const ElementField (&table)[N]) {
    // The lengths rule out nearly every row at once.
    const std::size_t size = name.size();
    for (const ElementField& e : table) {
        if (e.name.size() == size && name.IsNoCase(e.name)) return e.field;
    }
    return Field::None;
}

// What an element's name means to the reader.
struct NameMeaning {
    Field itemField = Field::None;
    Field imageField = Field::None;
    bool item = false;   // starts an item
    bool image = false;  // starts a channel image (when images are read)
};

NameMeaning Meaning(const XmlName& name, bool withImages) {
    NameMeaning m;
    m.itemField = FindField(name, kItemElements);
    m.item = name.Is(kItem);
    if (withImages) {
        m.imageField = FindField(name, kImageElements);
        m.image = name.Is(kImage);
    }
    return m;
}

// The meaning of each name, worked out once per name of the document.
class NameMeanings {
public:
    explicit NameMeanings(bool withImages) : withImages_(withImages) {}

    NameMeaning Of(const XmlNode& element) {
        return memo_.Of(element,
                        [this](const XmlNode& e) { return Meaning(e.NameParts(), withImages_); });
    }

private:
    bool withImages_;
    XmlNameMemo<NameMeaning> memo_;
};

// One walk over a document.
class Walk {
public:
    explicit Walk(bool withImages) : names_(withImages) {}

    FeedContent Read(const XmlNode& root);

private:
    // Applies the fields of `record` and its descendant elements in document
    // order. True when a descendant starts a record of its own, so that the
    // document walk has to look inside.
    template <typename Apply>
    bool ReadRecord(const XmlNode& record, Apply&& apply);

    // The trimmed text of an element, viewing the document where it can.
    std::string_view TextOf(const XmlNode& element) {
        return TrimmedFeedText(element.TextView(scratch_));
    }

    void ApplyItemField(const XmlNode& element, Field field, RssItem& item);
    void ApplyImageField(const XmlNode& element, Field field, FeedImage& image);

    NameMeanings names_;
    std::string scratch_;  // texts that come in several pieces
};

void Walk::ApplyItemField(const XmlNode& element, Field field, RssItem& item) {
    if (field == Field::None) return;  // the text of other elements is never read
    const std::string_view text = TextOf(element);
    if (text.empty()) return;
    switch (field) {
        case Field::Title:
            item.title.assign(text);
            break;
        case Field::Description:
            item.description.assign(text);
            break;
        case Field::Link:
            item.link.assign(text);
            break;
        case Field::Date:
            item.date = ParseFeedDate(text);
            break;
        case Field::Genre:
            item.genre.assign(text);
            break;
        case Field::Author:
            item.author.assign(text);
            break;
        default:
            break;
    }
}

void Walk::ApplyImageField(const XmlNode& element, Field field, FeedImage& image) {
    if (field == Field::None) return;
    const std::string_view text = TextOf(element);
    if (text.empty()) return;
    if (field == Field::ImageLink) {
        image.link.assign(text);
    } else {
        image.localFile = ImageCachePath(text);
        image.url.assign(text);
    }
}

template <typename Apply>
bool Walk::ReadRecord(const XmlNode& record, Apply&& apply) {
    bool nested = false;
    for (XmlNode e = record; !e.IsNull(); e = e.NextElement(record)) {
        const NameMeaning meaning = names_.Of(e);
        apply(e, meaning);
        nested = nested || (e != record && (meaning.item || meaning.image));
    }
    return nested;
}

// The items among the root's children (RSS 1.0) and among the children of its
// other children (RSS 2.0's channel): room for the list, so that it does not
// grow item by item.
std::size_t CountShallowItems(const XmlNode& root) {
    std::size_t count = 0;
    for (XmlNode child = root.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (child.NameParts().Is(kItem)) {
            ++count;
            continue;
        }
        for (XmlNode grandchild = child.FirstChildElement(); !grandchild.IsNull();
             grandchild = grandchild.NextSiblingElement()) {
            if (grandchild.NameParts().Is(kItem)) ++count;
        }
    }
    return count;
}

FeedContent Walk::Read(const XmlNode& root) {
    FeedContent content;
    content.items.reserve(CountShallowItems(root));
    // Every "item" (and "image") element, wherever it stands, in document
    // order. A record's subtree is read once, and walked again only when a
    // record is nested inside it.
    for (XmlNode e = root; !e.IsNull();) {
        const NameMeaning meaning = names_.Of(e);
        bool enter = true;
        if (meaning.item) {
            RssItem& item = content.items.emplace_back();
            enter = ReadRecord(e, [&](const XmlNode& n, const NameMeaning& m) {
                ApplyItemField(n, m.itemField, item);
            });
        } else if (meaning.image) {
            FeedImage& image = content.images.emplace_back();
            enter = ReadRecord(e, [&](const XmlNode& n, const NameMeaning& m) {
                ApplyImageField(n, m.imageField, image);
            });
        }
        e = e.NextElement(root, enter);
    }
    return content;
}

class RssTextNeeds : public XmlTextNeeds {
public:
    bool AppliesTo(const XmlName& root) const override {
        return root.IsNoCase("rss") || root.IsNoCase("rdf:rdf");
    }
    bool KeepsTextIn(const XmlName& element) const override {
        return FindField(element, kItemElements) != Field::None ||
               FindField(element, kImageElements) != Field::None;
    }
};

constinit const RssTextNeeds kRssTextNeeds;

}  // namespace

const XmlTextNeeds& RssItemReader::TextNeeds() {
    return kRssTextNeeds;
}

FeedContent RssItemReader::Read(const XmlDocument& document, bool withImages) {
    return Walk(withImages).Read(document.DocumentElement());
}
