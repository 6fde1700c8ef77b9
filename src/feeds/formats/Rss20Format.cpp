/*
 * Takes any root named rss, in any letter case, and reads it with the shared RSS item reader.
 */
#include "Rss20Format.h"

#include "RssItemReader.h"
#include "storage/AsciiText.h"

bool Rss20Format::Accepts(const XmlNode& root) const {
    return EqualsNoCase(root.Name(), "rss");
}

FeedContent Rss20Format::Read(const XmlDocument& document, bool withImages) const {
    return RssItemReader::Read(document, withImages);
}
