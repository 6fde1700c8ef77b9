#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct _xmlNode;

// One attribute as the feed readers see it: the qualified name ("xmlns:dc",
// "rdf:about") and its text.
struct XmlAttribute {
    std::string name;
    std::string value;
};

// A view of one node of an XmlDocument; valid while the document lives and
// holds the same content. Offers only what the feed and OPML readers use.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    bool IsNull() const { return node_ == nullptr; }
    bool IsElement() const;

    // The qualified name with its prefix ("rdf:RDF", "dc:date").
    std::string Name() const;

    // The namespace declarations ("xmlns", "xmlns:dc") first, then the other
    // attributes, each group in document order.
    std::vector<XmlAttribute> Attributes() const;

    // The text of the node and its descendants: text and CDATA joined, entity
    // references left out, at most `maxBytes` (cut at a character boundary).
    std::string Text(std::size_t maxBytes = kMaxTextBytes) const;

    bool HasChildNodes() const;
    std::vector<XmlNode> ChildNodes() const;

    // Texts longer than this are cut; no headline or link needs more.
    static constexpr std::size_t kMaxTextBytes = 256 * 1024;

private:
    _xmlNode* node_ = nullptr;
};
