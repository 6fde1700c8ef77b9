#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "XmlNode.h"

struct _xmlDoc;

// Which text of a document its reader will ever look at: when the root element
// is one the rule applies to, only the text inside elements it names (at any
// depth below them) is kept, and the parse leaves out the rest, mostly the
// blanks between elements. Elements, attributes and the order of everything
// kept are as without the rule.
class XmlTextNeeds {
public:
    virtual ~XmlTextNeeds() = default;
    virtual bool AppliesTo(const XmlName& root) const = 0;
    virtual bool KeepsTextIn(const XmlName& element) const = 0;
};

// A parsed XML document (libxml2). Parsing never touches the network or the
// file system: external DTDs and entities are refused, entity references are
// not expanded, and libxml2's own limits on depth and entity expansion stay on.
// Errors are never printed. "Shift_JIS" is decoded as CP932 and "EUC-JP" as
// its Microsoft variant, the way Japanese feeds use them.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Once, on the main thread, before any thread parses.
    static void InitializeLibrary();

    // Replaces the content with the parsed bytes. False (and empty) when the
    // bytes are not a well-formed document. `url` only names the document.
    bool Load(std::string_view bytes, const std::string& url = {});

    // The rule for the text of the documents loaded from now on; none (the
    // default) keeps all text. The rule must outlive the document.
    void SetTextNeeds(const XmlTextNeeds* needs) { textNeeds_ = needs; }

    XmlNode DocumentElement() const;
    // Every element whose qualified name equals `name`, in document order.
    std::vector<XmlNode> ElementsByTagName(std::string_view name) const;

private:
    struct FreeDoc {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, FreeDoc> doc_;
    const XmlTextNeeds* textNeeds_ = nullptr;
};
