#pragma once

#include "FeedFormat.h"

// RSS 0.9x and 2.0: an "rss" root, whatever its version attribute says.
class Rss20Format : public FeedFormat {
public:
    static constexpr int kValue = 512;

    int Value() const override { return kValue; }
    const char* Name() const override { return "RSS 2.0"; }
    bool Accepts(const XmlNode& root) const override;
    FeedContent Read(const XmlDocument& document, bool withImages) const override;
};
