#pragma once

#include <string>

#include "storage/DateTime.h"

class SiteList;

// Writes the favourites as an OPML 2.0 subscription list (UTF-8, LF line ends)
// that other readers, and OpmlImport, can read back.
//
// The favourites folder tree becomes nested outlines: every folder named in a
// path ("News\Sports\" nests Sports in News) is an outline whose text and
// title are its name, also when the list holds no entry for the folder
// itself. A feed site is an outline of type "rss" with text, title and
// xmlUrl; a keyword subscription is one whose text and title are the keyword
// and whose xmlUrl is the query URL of its search (KeywordQueryUrl), and one
// whose engine is unknown is left out. Everything stands in list order: the
// favourites are kept in tree order. Attribute values are escaped, and
// control characters, which no XML attribute can hold, are dropped.
class OpmlExport {
public:
    // The document for `favourites`; `created` (local time) becomes the
    // head's dateCreated in RFC 822 form.
    static std::string Document(const SiteList& favourites, const DateTime& created);

    // Writes the document, created now, to `path`. The new file replaces the
    // old one in one rename, so a failed export leaves any file there as it
    // was. False when nothing was written.
    static bool Export(const std::string& path, const SiteList& favourites);
};
