/*
 * Recognises an RSS 1.0 root and reads it with the shared RSS item reader.
 */
#include "Rss10Format.h"

#include <string_view>

#include "FeedText.h"
#include "RssItemReader.h"
#include "storage/AsciiText.h"

namespace {

// The RSS 1.0 namespace without its version segment.
constexpr std::string_view kRssNamespacePrefix = "http://purl.org/rss/";

}  // namespace

bool Rss10Format::Accepts(const XmlNode& root) const {
    return EqualsNoCase(root.Name(), "rdf:RDF") &&
           FindAttribute(root.Attributes(), "xmlns").rfind(kRssNamespacePrefix, 0) == 0;
}

FeedContent Rss10Format::Read(const XmlDocument& document, bool withImages) const {
    return RssItemReader::Read(document, withImages);
}
