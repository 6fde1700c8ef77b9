#include "XmlNode.h"

#include <libxml/tree.h>

#include "XmlWalk.h"

namespace {

const char* Chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

std::string QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    std::string out;
    if (prefix && *prefix) out.append(Chars(prefix)).append(":");
    if (name) out.append(Chars(name));
    return out;
}

// Appends at most up to `maxBytes` in total, never splitting a UTF-8 character.
bool AppendCapped(std::string& out, const xmlChar* text, std::size_t maxBytes) {
    if (!text) return true;
    const std::string_view piece(Chars(text));
    if (out.size() + piece.size() <= maxBytes) {
        out.append(piece);
        return true;
    }
    std::size_t room = maxBytes - out.size();
    while (room > 0 && (static_cast<unsigned char>(piece[room]) & 0xC0) == 0x80) --room;
    out.append(piece.substr(0, room));
    return false;
}

}  // namespace

bool XmlNode::IsElement() const {
    return node_ && node_->type == XML_ELEMENT_NODE;
}

std::string XmlNode::Name() const {
    if (!node_) return {};
    return QualifiedName(node_->ns ? node_->ns->prefix : nullptr, node_->name);
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
    std::vector<XmlAttribute> out;
    if (!IsElement()) return out;
    for (const xmlNs* ns = node_->nsDef; ns; ns = ns->next) {
        out.push_back(
            {QualifiedName(ns->prefix ? reinterpret_cast<const xmlChar*>("xmlns") : nullptr,
                           ns->prefix ? ns->prefix : reinterpret_cast<const xmlChar*>("xmlns")),
             ns->href ? Chars(ns->href) : ""});
    }
    for (const xmlAttr* attr = node_->properties; attr; attr = attr->next) {
        XmlAttribute a{QualifiedName(attr->ns ? attr->ns->prefix : nullptr, attr->name), {}};
        for (const xmlNode* child = attr->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE &&
                !AppendCapped(a.value, child->content, kMaxTextBytes))
                break;
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::string XmlNode::Text(std::size_t maxBytes) const {
    std::string out;
    if (!node_) return out;
    if (node_->type == XML_TEXT_NODE || node_->type == XML_CDATA_SECTION_NODE) {
        AppendCapped(out, node_->content, maxBytes);
        return out;
    }
    // Entity references are not entered: their text is never expanded.
    for (const xmlNode* n = NextInPreOrder(node_, node_); n; n = NextInPreOrder(n, node_)) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (!AppendCapped(out, n->content, maxBytes)) break;
        }
    }
    return out;
}

bool XmlNode::HasChildNodes() const {
    return node_ && node_->children;
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> out;
    if (!node_ || node_->type == XML_ENTITY_REF_NODE) return out;
    for (xmlNode* child = node_->children; child; child = child->next) out.emplace_back(child);
    return out;
}
