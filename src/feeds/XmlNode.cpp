/*
 * Reads libxml2's node tree for XmlNode: names from the node's namespace prefix and name,
 * attributes with namespace declarations first, and text joined from text and CDATA pieces under a
 * byte cap that never splits a UTF-8 character. Text, TextView and NextElement walk with
 * NextInPreOrder, which enters only elements, so the expansions of entity references are never
 * read. TextView returns a view into the document when one piece holds all the text, and otherwise
 * joins the pieces in the caller's scratch string.
 */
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

// How much of `piece` fits into `room` bytes without splitting a UTF-8
// character; the whole piece when it fits.
std::size_t CappedLength(std::string_view piece, std::size_t room) {
    // When the piece is too long, piece[room] exists, and room backs off past continuation bytes
    // (10xxxxxx) so the cut lands before a lead byte. For "aé" (61 C3 A9) with room 2, piece[2] is
    // A9, so room drops to 1 and only "a" is kept.
    if (piece.size() <= room) return piece.size();
    while (room > 0 && (static_cast<unsigned char>(piece[room]) & 0xC0) == 0x80) --room;
    return room;
}

// Appends at most up to `maxBytes` in total, never splitting a UTF-8 character.
bool AppendCapped(std::string& out, const xmlChar* text, std::size_t maxBytes) {
    if (!text) return true;
    const std::string_view piece(Chars(text));
    // out never exceeds maxBytes, because each append is capped to the room left and callers stop
    // at the first false, so this subtraction cannot wrap.
    const std::size_t length = CappedLength(piece, maxBytes - out.size());
    out.append(piece.substr(0, length));
    // True only when the whole piece fit; false tells the caller the cap is reached.
    return length == piece.size();
}

bool IsTextPiece(const xmlNode* n) {
    return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

bool XmlNode::IsElement() const {
    return node_ && node_->type == XML_ELEMENT_NODE;
}

std::string XmlNode::Name() const {
    if (!node_) return {};
    return QualifiedName(node_->ns ? node_->ns->prefix : nullptr, node_->name);
}

XmlName XmlNode::NameParts() const {
    if (!node_) return {};
    XmlName name;
    if (node_->ns && node_->ns->prefix) name.prefix = Chars(node_->ns->prefix);
    if (node_->name) name.local = Chars(node_->name);
    return name;
}

XmlNameId XmlNode::NameId() const {
    if (!node_) return {};
    // The pointers themselves form the id, so no string is read.
    return {node_->ns ? node_->ns->prefix : nullptr, node_->name};
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
    std::vector<XmlAttribute> out;
    if (!IsElement()) return out;
    for (const xmlNs* ns = node_->nsDef; ns; ns = ns->next) {
        // A prefixed declaration is named "xmlns:p"; the default one has no prefix and is named
        // "xmlns". A missing href gives an empty value.
        out.push_back(
            {QualifiedName(ns->prefix ? reinterpret_cast<const xmlChar*>("xmlns") : nullptr,
                           ns->prefix ? ns->prefix : reinterpret_cast<const xmlChar*>("xmlns")),
             ns->href ? Chars(ns->href) : ""});
    }
    for (const xmlAttr* attr = node_->properties; attr; attr = attr->next) {
        XmlAttribute a{QualifiedName(attr->ns ? attr->ns->prefix : nullptr, attr->name), {}};
        // An attribute's value joins only its text children under the shared cap; entity reference
        // children add nothing.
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
        if (IsTextPiece(n)) {
            if (!AppendCapped(out, n->content, maxBytes)) break;
        }
    }
    return out;
}

std::string_view XmlNode::TextView(std::string& scratch, std::size_t maxBytes) const {
    if (!node_) return {};
    if (IsTextPiece(node_)) {
        const std::string_view piece = node_->content ? Chars(node_->content) : "";
        return piece.substr(0, CappedLength(piece, maxBytes));
    }
    // Most elements hold one piece of text: view it. A second piece joins the
    // pieces in `scratch`, exactly as Text() would.
    const xmlNode* only = node_->children;
    // Fast path for an element with exactly one child that is text or CDATA.
    if (node_->type == XML_ELEMENT_NODE && only && !only->next && IsTextPiece(only)) {
        const std::string_view piece = only->content ? Chars(only->content) : "";
        return piece.substr(0, CappedLength(piece, maxBytes));
    }
    const xmlNode* first = nullptr;
    for (const xmlNode* n = NextInPreOrder(node_, node_); n; n = NextInPreOrder(n, node_)) {
        if (!IsTextPiece(n)) continue;
        // The first piece is only remembered. A second piece sends both, and every later piece,
        // into scratch. With one piece at any depth, as in <a><b>x</b></a>, the loop ends and the
        // view below is returned.
        if (!first) {
            first = n;
            continue;
        }
        scratch.clear();
        if (!AppendCapped(scratch, first->content, maxBytes)) return scratch;
        for (; n; n = NextInPreOrder(n, node_)) {
            if (IsTextPiece(n) && !AppendCapped(scratch, n->content, maxBytes)) break;
        }
        return scratch;
    }
    if (!first || !first->content) return {};
    const std::string_view piece = Chars(first->content);
    return piece.substr(0, CappedLength(piece, maxBytes));
}

bool XmlNode::HasChildNodes() const {
    return node_ && node_->children;
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> out;
    // An entity reference shows no children, which keeps its expansion hidden.
    if (!node_ || node_->type == XML_ENTITY_REF_NODE) return out;
    for (xmlNode* child = node_->children; child; child = child->next) out.emplace_back(child);
    return out;
}

XmlNode XmlNode::NextElement(const XmlNode& root, bool enter) const {
    if (!node_) return XmlNode();
    const xmlNode* n = node_;
    if (enter && n->type == XML_ELEMENT_NODE && n->children) {
        n = n->children;
    } else {
        // Up to the nearest ancestor (below root) that has a next sibling.
        while (n && n != root.node_ && !n->next) n = n->parent;
        if (!n || n == root.node_) return XmlNode();
        n = n->next;
    }
    // Past text, comments and the like: NextInPreOrder never enters them.
    while (n && n->type != XML_ELEMENT_NODE) n = NextInPreOrder(n, root.node_);
    return XmlNode(const_cast<xmlNode*>(n));
}

XmlNode XmlNode::FirstChildElement() const {
    if (!IsElement()) return XmlNode();
    xmlNode* n = node_->children;
    while (n && n->type != XML_ELEMENT_NODE) n = n->next;
    return XmlNode(n);
}

XmlNode XmlNode::NextSiblingElement() const {
    if (!IsElement()) return XmlNode();
    xmlNode* n = node_->next;
    while (n && n->type != XML_ELEMENT_NODE) n = n->next;
    return XmlNode(n);
}
