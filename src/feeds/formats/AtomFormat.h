#pragma once

#include "FeedFormat.h"

// Atom 1.0: a "feed" root in the namespace "http://www.w3.org/2005/Atom",
// with or without a prefix. Elements are matched by namespace and local name,
// so extension elements of the same name ("media:title") are not Atom's.
//
// Every "entry" child of the root is an item:
//   title        the entry's title
//   link         the href of the "alternate" link (a "link" without rel is
//                one); among several, the first whose type is HTML or absent,
//                else the first. Relative references are resolved against
//                xml:base (the link's own, the entry's, the feed's) when that
//                base is an http or https address; otherwise, and when the
//                href is absolute, it stays as written
//   description  the summary, else the content (content given by src, or as
//                base64 data, has no text)
//   date         updated, else published, read as a W3C date-time
//   genre        the term of the first category that has one
//   author       the name of the entry's first author, else that of its
//                source's, else the feed's (an entry inherits the feed's
//                authors)
// Text constructs of type "html" and "xhtml" are reduced to plain text
// (HtmlText.h); type "text" is taken as written. Texts are trimmed, and an
// empty text leaves the field empty. The first element of a kind counts.
//
// The channel image, when asked for, is the feed's logo, else its icon,
// resolved like a link; its link is the feed's alternate link.
class AtomFormat : public FeedFormat {
public:
    static constexpr int kValue = 1024;

    int Value() const override { return kValue; }
    const char* Name() const override { return "Atom 1.0"; }
    bool Accepts(const XmlNode& root) const override;
    FeedContent Read(const XmlDocument& document, bool withImages) const override;
};
