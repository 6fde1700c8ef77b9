#pragma once

#include "FeedFormat.h"

// RSS 1.0: an "rdf:RDF" root whose default namespace begins with
// "http://purl.org/rss/" (other RSS versions under that prefix count too).
class Rss10Format : public FeedFormat {
public:
    static constexpr int kValue = 256;

    int Value() const override { return kValue; }
    const char* Name() const override { return "RSS 1.0"; }
    bool Accepts(const XmlNode& root) const override;
    FeedContent Read(const XmlDocument& document, bool withImages) const override;
};
