#include "XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "XmlWalk.h"

#include <climits>
#include <mutex>

namespace {

void IgnoreStructuredError(void*, xmlErrorPtr) {}
void IgnoreGenericError(void*, const char*, ...) {}

// Nothing outside the document is ever loaded: no DTD, no entity, no XInclude.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

// NONET alone does not stop file:// entities, so the loader above refuses all.
// No NOENT, DTDLOAD, DTDATTR, XINCLUDE or HUGE: entities stay references and
// the built-in limits stay on. COMPACT keeps short texts (the blanks between
// elements, mostly) inside their nodes instead of allocating them: the tree
// is only ever read.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

// The parse with an XmlTextNeeds rule: the SAX2 handlers that build the tree,
// with the text outside the named elements left out once the root element is
// known to be one the rule applies to.
struct TextFilter {
    enum class Mode { Undecided, KeepAll, KeepNamed };

    TextFilter(const XmlTextNeeds* rule, xmlParserCtxtPtr parse) : needs(rule), context(parse) {}

    const XmlTextNeeds* needs;
    xmlParserCtxtPtr context;
    Mode mode = Mode::Undecided;
    std::size_t depth = 0;      // elements open around the parse position
    std::size_t keptDepth = 0;  // the depth of the outermost named one, 0 when none is open
    XmlNameMemo<bool> keeps;

    bool Drops() const { return mode == Mode::KeepNamed && keptDepth == 0; }
};

// The filter of the parse, or null for the parse of an entity's replacement
// text, which libxml2 runs with a context of its own: that tree is never read,
// but it is built in full so that every later reference is handled as without
// the filter (and counted against the same limits).
TextFilter* FilterOf(void* ctx) {
    const auto context = static_cast<xmlParserCtxtPtr>(ctx);
    auto* filter = static_cast<TextFilter*>(context->_private);
    return filter && filter->context == context ? filter : nullptr;
}

void FilteredStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                          const xmlChar* uri, int namespaces, const xmlChar** namespaceList,
                          int attributes, int defaulted, const xmlChar** attributeList) {
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, namespaces, namespaceList, attributes,
                          defaulted, attributeList);
    TextFilter* filter = FilterOf(ctx);
    if (!filter || filter->mode == TextFilter::Mode::KeepAll) return;
    ++filter->depth;
    // Below a named element everything is kept: no name needs looking at.
    if (filter->keptDepth != 0) return;
    const xmlNodePtr node = static_cast<xmlParserCtxtPtr>(ctx)->node;
    if (!node) return;
    const XmlNode element(node);
    if (filter->mode == TextFilter::Mode::Undecided) {
        const bool applies = filter->needs->AppliesTo(element.NameParts());
        filter->mode = applies ? TextFilter::Mode::KeepNamed : TextFilter::Mode::KeepAll;
        if (!applies) return;
    }
    const bool keeps = filter->keeps.Of(
        element, [filter](const XmlNode& e) { return filter->needs->KeepsTextIn(e.NameParts()); });
    if (keeps) filter->keptDepth = filter->depth;
}

void FilteredEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                        const xmlChar* uri) {
    TextFilter* filter = FilterOf(ctx);
    if (filter && filter->mode == TextFilter::Mode::KeepNamed && filter->depth > 0) {
        if (filter->keptDepth == filter->depth) filter->keptDepth = 0;
        --filter->depth;
    }
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

void FilteredCharacters(void* ctx, const xmlChar* text, int length) {
    const TextFilter* filter = FilterOf(ctx);
    if (filter && filter->Drops()) return;
    xmlSAX2Characters(ctx, text, length);
}

void FilteredCData(void* ctx, const xmlChar* text, int length) {
    const TextFilter* filter = FilterOf(ctx);
    if (filter && filter->Drops()) return;
    xmlSAX2CDataBlock(ctx, text, length);
}

bool HasQualifiedName(const xmlNode* n, std::string_view prefix, std::string_view local) {
    const auto* nodePrefix =
        n->ns && n->ns->prefix ? reinterpret_cast<const char*>(n->ns->prefix) : "";
    return local == reinterpret_cast<const char*>(n->name) && prefix == nodePrefix;
}

}  // namespace

void XmlDocument::FreeDoc::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

void XmlDocument::InitializeLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
        for (const char* name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "MS_KANJI"})
            xmlAddEncodingAlias("CP932", name);
        for (const char* name : {"EUC-JP", "EUCJP", "X-EUC-JP"})
            xmlAddEncodingAlias("EUC-JP-MS", name);
    });
}

bool XmlDocument::Load(std::string_view bytes, const std::string& url) {
    doc_.reset();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // The handlers are per thread in libxml2; set them for the calling thread.
    xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
    xmlDocPtr doc = nullptr;
    if (!textNeeds_) {
        doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
                            url.empty() ? nullptr : url.c_str(), nullptr, kParseOptions);
    } else {
        // The same parse with the text handlers in between; the options set
        // no handler of their own.
        const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(
            xmlNewParserCtxt(), &xmlFreeParserCtxt);
        if (!context || !context->sax) return false;
        TextFilter filter(textNeeds_, context.get());
        context->_private = &filter;
        context->sax->startElementNs = FilteredStartElement;
        context->sax->endElementNs = FilteredEndElement;
        context->sax->characters = FilteredCharacters;
        context->sax->ignorableWhitespace = FilteredCharacters;
        context->sax->cdataBlock = FilteredCData;
        doc = xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                                url.empty() ? nullptr : url.c_str(), nullptr, kParseOptions);
    }
    if (!doc) return false;
    doc_.reset(doc);
    return xmlDocGetRootElement(doc) != nullptr;
}

XmlNode XmlDocument::DocumentElement() const {
    return XmlNode(doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr);
}

std::vector<XmlNode> XmlDocument::ElementsByTagName(std::string_view name) const {
    std::vector<XmlNode> out;
    const size_t colon = name.find(':');
    const std::string_view prefix =
        colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    xmlNode* root = doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
    for (xmlNode* n = root; n; n = NextInPreOrder(n, root)) {
        if (n->type == XML_ELEMENT_NODE && HasQualifiedName(n, prefix, local)) out.emplace_back(n);
    }
    return out;
}
