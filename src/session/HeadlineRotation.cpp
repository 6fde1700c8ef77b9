/*
 * Converts site colours for the renderer and steps a cursor through the headline list, restarting
 * it whenever an update pass brings newer news.
 */
#include "HeadlineRotation.h"

std::uint32_t HeadlineRotation::ToPixelColour(std::uint32_t colorref) {
    // Swaps the low and high bytes and keeps the middle one: COLORREF 0x00336699 becomes
    // 0x00996633.
    return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
}

bool HeadlineRotation::TakeOver(const ItemList& headlines) {
    count_ = headlines.GetCount();
    // The count is stored even when false is returned, so Next wraps at the new length.
    if (count_ == 0) return false;
    const DateTime& newest = headlines.items().front().date;
    if (!(newest > lastNotified_)) return false;
    lastNotified_ = newest;
    cursor_ = 0;
    return true;
}

HeadlineRotation::Headline HeadlineRotation::Next(const ItemList& headlines,
                                                  const SiteList& favourites) {
    Headline next;
    if (cursor_ >= count_) cursor_ = 0;
    // count_ dates from the last TakeOver, so a list that shrank since then yields the grey item
    // instead of reading past its end.
    if (count_ == 0 || cursor_ >= headlines.GetCount()) {
        next.colour = ToPixelColour(kNoHeadlineColour);
    } else {
        next.item = headlines.GetAt(cursor_);
        const int site = favourites.FindByAddress(next.item.feedUrl);
        next.colour =
            ToPixelColour(site >= 0 ? favourites.GetAt(site).textColor : kUnknownSiteColour);
    }
    if (++cursor_ >= count_) cursor_ = 0;
    ++shown_;
    return next;
}
