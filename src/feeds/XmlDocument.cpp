#include "XmlDocument.h"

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
// the built-in limits stay on.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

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
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()),
                                  url.empty() ? nullptr : url.c_str(), nullptr, kParseOptions);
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
