#include "AtomFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FeedText.h"
#include "HtmlText.h"
#include "feeds/FeedDate.h"
#include "feeds/ImageCachePath.h"
#include "storage/AsciiText.h"
#include "storage/WebAddress.h"

namespace {

constexpr std::string_view kAtomNamespace = "http://www.w3.org/2005/Atom";
constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
// The registered form of rel="alternate", which Atom treats as the same.
constexpr std::string_view kAlternateRelation =
    "http://www.iana.org/assignments/relation/alternate";

// ---- References (RFC 3986) ----

struct UriParts {
    std::string_view scheme;
    std::string_view authority;
    std::string_view path;
    std::string_view query;
    std::string_view fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

bool IsSchemeChar(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Splits a reference the way RFC 3986, appendix B, does.
UriParts SplitReference(std::string_view text) {
    UriParts parts;
    const std::size_t colon = text.find_first_of(":/?#");
    if (colon != std::string_view::npos && colon > 0 && text[colon] == ':') {
        bool valid = true;
        for (std::size_t i = 0; i < colon && valid; ++i) valid = IsSchemeChar(text[i], i == 0);
        if (valid) {
            parts.hasScheme = true;
            parts.scheme = text.substr(0, colon);
            text.remove_prefix(colon + 1);
        }
    }
    if (text.starts_with("//")) {
        const std::size_t end = text.find_first_of("/?#", 2);
        parts.hasAuthority = true;
        parts.authority = text.substr(2, end == std::string_view::npos ? end : end - 2);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    const std::size_t pathEnd = text.find_first_of("?#");
    parts.path = text.substr(0, pathEnd);
    text.remove_prefix(pathEnd == std::string_view::npos ? text.size() : pathEnd);
    if (text.starts_with('?')) {
        const std::size_t end = text.find('#');
        parts.hasQuery = true;
        parts.query = text.substr(1, end == std::string_view::npos ? end : end - 1);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    if (text.starts_with('#')) {
        parts.hasFragment = true;
        parts.fragment = text.substr(1);
    }
    return parts;
}

// The path without its "." and ".." segments (RFC 3986, 5.2.4), for the
// absolute paths that reference resolution produces.
std::string RemoveDotSegments(std::string_view path) {
    if (path.empty()) return {};
    std::vector<std::string_view> segments;
    bool trailingSlash = false;
    std::size_t start = path.starts_with('/') ? 1 : 0;
    for (;;) {
        const std::size_t end = path.find('/', start);
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == std::string_view::npos;
        if (segment == "." || segment == "..") {
            if (segment == ".." && !segments.empty()) segments.pop_back();
            trailingSlash = last;  // "a/b/.." is the folder "a/"
        } else {
            segments.push_back(segment);
            trailingSlash = false;
        }
        if (last) break;
        start = end + 1;
    }
    std::string out = path.starts_with('/') ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out.append(segments[i]);
    }
    if (trailingSlash && !segments.empty()) out += '/';
    return out;
}

// `reference` resolved against `base` (RFC 3986, 5.2.2). Only an http or https
// base resolves anything, so a relative link never turns into a file, script
// or data address; an absolute reference, or one without such a base, stays
// as written.
std::string ResolveReference(std::string_view base, std::string_view reference) {
    const UriParts r = SplitReference(reference);
    if (r.hasScheme || !IsWebAddress(base)) return std::string(reference);
    const UriParts b = SplitReference(base);
    std::string_view authority = b.authority;
    std::string path;
    std::string_view query = r.query;
    bool hasQuery = r.hasQuery;
    if (r.hasAuthority) {
        authority = r.authority;
        path = RemoveDotSegments(r.path);
    } else if (r.path.empty()) {
        path = std::string(b.path);
        if (!r.hasQuery) {
            query = b.query;
            hasQuery = b.hasQuery;
        }
    } else if (r.path.starts_with('/')) {
        path = RemoveDotSegments(r.path);
    } else {
        // Merge: the base path up to its last "/", or "/" for an empty one.
        const std::size_t slash = b.path.rfind('/');
        std::string merged =
            slash == std::string_view::npos ? "/" : std::string(b.path.substr(0, slash + 1));
        merged.append(r.path);
        path = RemoveDotSegments(merged);
    }
    std::string out(b.scheme);
    out.append("://").append(authority).append(path);
    if (hasQuery) out.append("?").append(query);
    if (r.hasFragment) out.append("#").append(r.fragment);
    return out;
}

// ---- Namespaces and bases ----

// The namespace declarations of one element, with those of its ancestors
// behind `outer`. Shared, not copied, by the elements below that declare
// nothing, so a root with many declarations costs nothing per element.
struct NamespaceLevel {
    std::unordered_map<std::string, std::string> prefixes;  // "" is the default namespace
    std::shared_ptr<const NamespaceLevel> outer;
};

// What an element takes over from its ancestors: the namespaces in scope and
// its base address from xml:base (empty when none is known).
struct Scope {
    std::shared_ptr<const NamespaceLevel> namespaces;
    std::string base;
};

Scope EnterElement(const Scope& outer, const std::vector<XmlAttribute>& attributes) {
    Scope inner = outer;
    std::shared_ptr<NamespaceLevel> level;
    for (const XmlAttribute& a : attributes) {
        const bool declaration = a.name == "xmlns" || a.name.starts_with("xmlns:");
        if (declaration) {
            if (!level)
                level = std::make_shared<NamespaceLevel>(NamespaceLevel{{}, outer.namespaces});
            // Attributes are unique, so a prefix is declared once per element.
            level->prefixes.emplace(a.name.size() > 5 ? a.name.substr(6) : "", a.value);
        } else if (a.name == "xml:base") {
            inner.base = ResolveReference(outer.base, TrimFeedText(a.value));
        }
    }
    if (level) inner.namespaces = std::move(level);
    return inner;
}

std::string_view NamespaceOf(const Scope& scope, const std::string& prefix) {
    if (prefix == "xml") return kXmlNamespace;
    for (const NamespaceLevel* level = scope.namespaces.get(); level; level = level->outer.get()) {
        if (const auto it = level->prefixes.find(prefix); it != level->prefixes.end())
            return it->second;
    }
    return {};
}

// One element with what the readers below need of it.
struct Element {
    XmlNode node;
    std::vector<XmlAttribute> attributes;
    Scope scope;
    std::string localName;
    std::string namespaceUri;
};

Element Describe(const XmlNode& node, const Scope& outer) {
    Element e{node, node.Attributes(), {}, node.Name(), {}};
    e.scope = EnterElement(outer, e.attributes);
    std::string prefix;
    if (const std::size_t colon = e.localName.find(':'); colon != std::string::npos) {
        prefix = e.localName.substr(0, colon);
        e.localName.erase(0, colon + 1);
    }
    e.namespaceUri = std::string(NamespaceOf(e.scope, prefix));
    return e;
}

// The child elements of `parent` in the Atom namespace, in document order.
std::vector<Element> AtomChildren(const Element& parent) {
    std::vector<Element> out;
    for (const XmlNode& child : parent.node.ChildNodes()) {
        if (!child.IsElement()) continue;
        Element e = Describe(child, parent.scope);
        if (e.namespaceUri == kAtomNamespace) out.push_back(std::move(e));
    }
    return out;
}

// The value of the unprefixed attribute `name` (Atom's attribute names are
// case-sensitive), trimmed; empty when there is none.
std::string AttributeOf(const Element& e, std::string_view name) {
    for (const XmlAttribute& a : e.attributes) {
        if (a.name == name) return TrimFeedText(a.value);
    }
    return {};
}

// ---- Entries ----

bool IsXmlMediaType(std::string_view type) {
    return type.ends_with("+xml") || type.ends_with("/xml");
}

// The plain text of a text construct (title, summary) or of a content element.
std::string TextOf(const Element& e) {
    const std::string type = LowerAscii(AttributeOf(e, "type"));
    if (type.empty() || type == "text") return TrimFeedText(e.node.Text());
    if (type == "html" || type == "text/html") return HtmlToText(e.node.Text());
    if (type == "xhtml") {
        // The markup sits in one XHTML div, which is not part of the text.
        for (const XmlNode& child : e.node.ChildNodes()) {
            if (!child.IsElement()) continue;
            const Element div = Describe(child, e.scope);
            if (div.localName == "div" && div.namespaceUri == kXhtmlNamespace)
                return XhtmlToText(div.node);
        }
        return XhtmlToText(e.node);
    }
    // Content of a media type: out of line when it names a source, base64 data
    // unless the type is text or XML.
    if (!AttributeOf(e, "src").empty()) return {};
    if (IsXmlMediaType(type)) return XhtmlToText(e.node);
    if (type.starts_with("text/")) return TrimFeedText(e.node.Text());
    return {};
}

// The first non-empty text of the elements named `localName`.
template <typename Read>
std::string FirstOf(const std::vector<Element>& elements, std::string_view localName, Read&& read) {
    for (const Element& e : elements) {
        if (e.localName != localName) continue;
        std::string text = read(e);
        if (!text.empty()) return text;
    }
    return {};
}

std::string FirstText(const std::vector<Element>& elements, std::string_view localName) {
    return FirstOf(elements, localName, TextOf);
}

bool IsAlternate(std::string_view rel) {
    return rel.empty() || rel == "alternate" || rel == kAlternateRelation;
}

bool IsHtmlType(std::string_view type) {
    return type.empty() || type == "text/html" || type == "application/xhtml+xml";
}

// The alternate link among `elements`, resolved.
std::string AlternateLink(const std::vector<Element>& elements) {
    const Element* chosen = nullptr;
    for (const Element& e : elements) {
        if (e.localName != "link" || !IsAlternate(AttributeOf(e, "rel"))) continue;
        if (AttributeOf(e, "href").empty()) continue;
        if (IsHtmlType(LowerAscii(AttributeOf(e, "type")))) {
            chosen = &e;
            break;
        }
        if (!chosen) chosen = &e;  // another type, unless an HTML page follows
    }
    if (!chosen) return {};
    return ResolveReference(chosen->scope.base, AttributeOf(*chosen, "href"));
}

std::string AuthorName(const std::vector<Element>& elements) {
    return FirstOf(elements, "author", [](const Element& author) {
        return FirstOf(AtomChildren(author), "name",
                       [](const Element& name) { return TrimFeedText(name.node.Text()); });
    });
}

RssItem ReadEntry(const Element& entry, const std::string& feedAuthor) {
    const std::vector<Element> fields = AtomChildren(entry);
    RssItem item;
    item.title = FirstText(fields, "title");
    item.description = FirstText(fields, "summary");
    if (item.description.empty()) item.description = FirstText(fields, "content");
    item.link = AlternateLink(fields);

    // Both are W3C date-times; ParseFeedDate would take a text holding a month
    // abbreviation for RFC 822, which no valid Atom date holds.
    const auto dateText = [](const Element& e) { return TrimFeedText(e.node.Text()); };
    std::string date = FirstOf(fields, "updated", dateText);
    if (date.empty()) date = FirstOf(fields, "published", dateText);
    if (!date.empty()) item.date = ParseW3cDate(date);

    item.genre =
        FirstOf(fields, "category", [](const Element& e) { return AttributeOf(e, "term"); });

    item.author = AuthorName(fields);
    if (item.author.empty()) {
        item.author = FirstOf(fields, "source", [](const Element& source) {
            return AuthorName(AtomChildren(source));
        });
    }
    if (item.author.empty()) item.author = feedAuthor;
    return item;
}

std::optional<FeedImage> ReadChannelImage(const std::vector<Element>& feedFields) {
    const auto resolvedText = [](const Element& e) {
        const std::string text = TrimFeedText(e.node.Text());
        return text.empty() ? text : ResolveReference(e.scope.base, text);
    };
    std::string url = FirstOf(feedFields, "logo", resolvedText);
    if (url.empty()) url = FirstOf(feedFields, "icon", resolvedText);
    if (url.empty()) return std::nullopt;
    FeedImage image;
    image.localFile = ImageCachePath(url);
    image.url = std::move(url);
    image.link = AlternateLink(feedFields);
    return image;
}

}  // namespace

bool AtomFormat::Accepts(const XmlNode& root) const {
    if (!root.IsElement()) return false;
    const Element feed = Describe(root, {});
    return feed.localName == "feed" && feed.namespaceUri == kAtomNamespace;
}

FeedContent AtomFormat::Read(const XmlDocument& document, bool withImages) const {
    FeedContent content;
    const Element feed = Describe(document.DocumentElement(), {});
    const std::vector<Element> fields = AtomChildren(feed);
    // The feed's author may follow its entries.
    const std::string feedAuthor = AuthorName(fields);
    for (const Element& e : fields) {
        if (e.localName == "entry") content.items.push_back(ReadEntry(e, feedAuthor));
    }
    if (withImages) {
        if (std::optional<FeedImage> image = ReadChannelImage(fields))
            content.images.push_back(std::move(*image));
    }
    return content;
}
