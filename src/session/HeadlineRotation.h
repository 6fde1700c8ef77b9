#pragma once

#include <cstdint>

#include "storage/DateTime.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"

// Which headline the feed line shows next, and in which colour; and whether
// an update pass brought a newer newest headline than any announced before.
class HeadlineRotation {
public:
    struct Headline {
        RssItem item;
        std::uint32_t colour = 0;  // 0x00RRGGBB, the renderer's pixel order
    };

    // Site colours are COLORREF (0x00BBGGRR); the renderer wants 0x00RRGGBB.
    static std::uint32_t ToPixelColour(std::uint32_t colorref);
    static constexpr std::uint32_t kUnknownSiteColour = 0xB76868;  // COLORREF
    static constexpr std::uint32_t kNoHeadlineColour = 0x808080;

    // After an update pass: counts the list, and when its first (newest) item
    // is later than every one announced so far, remembers its date, restarts
    // the rotation at it and returns true (time for the sound).
    bool TakeOver(const ItemList& headlines);

    // The headline at the cursor in its site's text colour (a site no longer
    // among the favourites gets kUnknownSiteColour), then the cursor moves on
    // and wraps. An empty grey item when there are no headlines.
    Headline Next(const ItemList& headlines, const SiteList& favourites);

    int Count() const { return count_; }
    int Cursor() const { return cursor_; }
    int Shown() const { return shown_; }
    const DateTime& LastNotifiedDate() const { return lastNotified_; }

private:
    int count_ = 0;
    int cursor_ = 0;
    int shown_ = 0;
    DateTime lastNotified_ = DateTime::FromFields(1900, 1, 1);
};
