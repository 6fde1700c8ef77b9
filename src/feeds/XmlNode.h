#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

// One attribute as the feed readers see it: the qualified name ("xmlns:dc",
// "rdf:about") and its text.
struct XmlAttribute {
    std::string name;
    std::string value;
};

// An element's qualified name in its two parts: the prefix (empty when there
// is none) and the local name. A prefix that no namespace declares stays in
// the local name ("x:y"). Compares without building the qualified name.
struct XmlName {
    std::string_view prefix;
    std::string_view local;

    // Whether the qualified name equals `qualified` exactly, or with ASCII
    // letters in any case.
    bool Is(std::string_view qualified) const { return Equals<false>(qualified); }
    bool IsNoCase(std::string_view qualified) const { return Equals<true>(qualified); }
    // The length of the qualified name.
    std::size_t size() const {
        return prefix.empty() ? local.size() : prefix.size() + 1 + local.size();
    }

private:
    static char Lower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }

    template <bool kNoCase>
    static bool Same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        if constexpr (!kNoCase) {
            return a == b;
        } else {
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
            }
            return true;
        }
    }

    template <bool kNoCase>
    bool Equals(std::string_view qualified) const {
        if (prefix.empty()) return Same<kNoCase>(local, qualified);
        return qualified.size() == prefix.size() + 1 + local.size() &&
               qualified[prefix.size()] == ':' &&
               Same<kNoCase>(prefix, qualified.substr(0, prefix.size())) &&
               Same<kNoCase>(local, qualified.substr(prefix.size() + 1));
    }
};

// Tells element names apart without reading them: libxml2 keeps each name of
// a document once, so elements of one name usually share an id. Equal ids
// always mean equal qualified names; different ids may still name the same.
struct XmlNameId {
    const void* prefix = nullptr;
    const void* local = nullptr;

    friend bool operator==(const XmlNameId&, const XmlNameId&) = default;
};

class XmlNode;

// Remembers a value per element name for the length of one document walk, so
// that what a name means is worked out once per name rather than once per
// element. Names beyond its room are worked out every time.
template <typename Value>
class XmlNameMemo {
public:
    // The value for `element`'s name: remembered, or `compute(element)`.
    template <typename Compute>
    Value Of(const XmlNode& element, Compute&& compute);

private:
    struct Slot {
        XmlNameId id;
        bool used = false;
        Value value{};
    };
    static constexpr std::size_t kSlots = 64;

    // Names lie a few bytes apart in the document's pool: a multiplicative
    // hash spreads neighbours over the slots.
    static std::size_t SlotOf(const XmlNameId& id) {
        static_assert(kSlots == std::size_t{1} << 6);
        const auto local =
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(id.local));
        const auto prefix =
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(id.prefix));
        return static_cast<std::size_t>(((local ^ (prefix * 31)) * 0x9E3779B97F4A7C15ull) >> 58);
    }

    std::size_t used_ = 0;
    std::array<Slot, kSlots> slots_{};
};

// A view of one node of an XmlDocument; valid while the document lives and
// holds the same content. Offers only what the feed and OPML readers use.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    bool IsNull() const { return node_ == nullptr; }
    // The same node of the same document.
    friend bool operator==(const XmlNode&, const XmlNode&) = default;
    bool IsElement() const;

    // The qualified name with its prefix ("rdf:RDF", "dc:date").
    std::string Name() const;
    // The same name in its two parts, viewing the document's own strings.
    XmlName NameParts() const;
    XmlNameId NameId() const;

    // The namespace declarations ("xmlns", "xmlns:dc") first, then the other
    // attributes, each group in document order.
    std::vector<XmlAttribute> Attributes() const;

    // The text of the node and its descendants: text and CDATA joined, entity
    // references left out, at most `maxBytes` (cut at a character boundary).
    std::string Text(std::size_t maxBytes = kMaxTextBytes) const;
    // The same text without a copy where it can: a view of the document when
    // it is a single piece, else joined in `scratch` (valid until `scratch`
    // changes).
    std::string_view TextView(std::string& scratch, std::size_t maxBytes = kMaxTextBytes) const;

    bool HasChildNodes() const;
    std::vector<XmlNode> ChildNodes() const;

    // The element after this one in document order within `root`'s subtree,
    // or a null node at its end; with `enter` false this element's
    // descendants are passed over. Only elements are entered (never the
    // expansion of an entity reference). Allocates nothing.
    XmlNode NextElement(const XmlNode& root, bool enter = true) const;
    // The first child element of an element, and the next sibling element of
    // an element; null nodes when there is none.
    XmlNode FirstChildElement() const;
    XmlNode NextSiblingElement() const;

    // Texts longer than this are cut; no headline or link needs more.
    static constexpr std::size_t kMaxTextBytes = 256 * 1024;

private:
    _xmlNode* node_ = nullptr;
};

template <typename Value>
template <typename Compute>
Value XmlNameMemo<Value>::Of(const XmlNode& element, Compute&& compute) {
    const XmlNameId id = element.NameId();
    // Open addressing, one step at a time; a quarter of the slots stay free.
    for (std::size_t i = SlotOf(id);; i = (i + 1) % kSlots) {
        Slot& slot = slots_[i];
        if (slot.used && slot.id == id) return slot.value;
        if (slot.used) continue;
        const Value value = compute(element);
        if (used_ < kSlots * 3 / 4) {
            slot = {id, true, value};
            ++used_;
        }
        return value;
    }
}
