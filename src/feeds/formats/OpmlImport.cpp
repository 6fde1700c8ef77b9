/*
 * Reads an OPML subscription list, from a file or from memory, into the document member and
 * appends its feed outlines to a SiteList. Both entry points refuse a null list first, then load
 * the document, then hand over to AddLoadedFeeds. AddLoadedFeeds checks the root and passes every
 * outline through FeedOfOutline. The list is touched only after a successful load and root check.
 */
#include "OpmlImport.h"

#include <optional>
#include <vector>

#include "storage/CappedFile.h"
#include "storage/EntryText.h"
#include "storage/RssSite.h"
#include "storage/SiteList.h"

namespace {

// The feed one outline names, or nothing when it lacks a name or an address.
std::optional<RssSite> FeedOfOutline(const XmlNode& outline) {
    std::string name;
    std::string address;
    for (XmlAttribute& attribute : outline.Attributes()) {
        // The first title or text that has a value wins, so an empty title still lets a later text
        // supply the name.
        if ((attribute.name == "title" || attribute.name == "text") && name.empty()) {
            name = std::move(attribute.value);
        } else if (attribute.name == "xmlUrl") {
            address = std::move(attribute.value);
        }
    }
    if (name.empty() || address.empty()) return std::nullopt;
    RssSite site;
    site.kind = RssSite::kFeedSite;
    site.name = CleanEntryName(name);
    site.address = CleanEntryAddress(address);
    // The path comes from the cleaned name, so two feeds that share a name also share a path.
    site.path = site.name + ".rssitem";
    return site;
}

}  // namespace

OpmlImport::OpmlImport() {
    XmlDocument::InitializeLibrary();
}

bool OpmlImport::Import(const std::string& path, SiteList* favourites) {
    if (!favourites) return false;
    std::string bytes;
    if (CappedFile::Read(path, kMaxFileBytes, bytes) != CappedFile::Status::Ok ||
        !document_.Load(bytes, path)) {
        return false;
    }
    return AddLoadedFeeds(*favourites);
}

bool OpmlImport::ImportBytes(std::string_view bytes, SiteList* favourites) {
    if (!favourites) return false;
    if (!document_.Load(bytes)) return false;
    return AddLoadedFeeds(*favourites);
}

bool OpmlImport::AddLoadedFeeds(SiteList& favourites) const {
    const XmlNode root = document_.DocumentElement();
    if (!root.IsElement() || root.Name() != "opml") return false;
    for (const XmlNode& outline : document_.ElementsByTagName("outline")) {
        std::optional<RssSite> site = FeedOfOutline(outline);
        if (site && !favourites.ContainsAddress(site->address)) favourites.Add(std::move(*site));
    }
    return true;
}
