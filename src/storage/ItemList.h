#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FeedImage.h"
#include "RetiredKeys.h"
#include "RssItem.h"

// Headlines in order, with the keys that recognise an item already present,
// and the channel images that items refer to by number. Serves as the headline
// list, the sponsor info list (which also uses the re-index and rotation
// members) and the keyword search results.
//
// No lock: a worker owns the list from the start of its pass to its done message.
class ItemList {
public:
    ItemList() = default;

    int GetCount() const { return static_cast<int>(items_.size()); }
    // A copy, or an empty item when the index is out of range.
    RssItem GetAt(int index) const;
    const std::vector<RssItem>& items() const { return items_; }

    // Whether an item with the same title and the same date to the minute is
    // present, or was dropped by DropOldestUncarried.
    bool Contains(const RssItem& item) const;
    // Appends a copy unless Contains; true when it was appended.
    bool AddUnlessPresent(const RssItem& item);
    bool AddUnlessPresent(RssItem&& item);
    // Makes room for `count` items when the list is empty, so that a feed's
    // items go in without the list growing again and again; otherwise
    // nothing (the list grows as usual).
    void ReserveWhenEmpty(std::size_t count);
    // Out-of-range indexes do nothing.
    void SetAt(int index, const RssItem& item);
    void RemoveAt(int index);
    // Empties every item's description (the strip never shows them); the
    // keys do not depend on it.
    void ClearDescriptions();
    // Empties items, keys (the dropped ones' too) and images. The rotation's
    // remembered entry stays.
    void RemoveAll();

    // Update passes are numbered: every item a pass adds or finds present is
    // marked with the number of the pass begun last.
    void BeginPass() { ++pass_; }
    std::uint32_t CurrentPass() const { return pass_; }
    // Whether an item is still carried by a feed, given the number of the
    // last pass that saw it.
    using CarriedTest = std::function<bool(const RssItem& item, std::uint32_t lastSeenInPass)>;
    // Once the list holds more than `limit` items, drops the oldest ones (the
    // list is sorted newest first) that no feed carries any more, until it
    // holds `limit` or none such is left; the others keep their order. A
    // dropped item's key stays known, so a feed that brings the item back
    // does not make it new. Returns how many were dropped.
    std::size_t DropOldestUncarried(std::size_t limit, const CarriedTest& carried);

    // Newest first. Items without a valid date follow all dated ones; no item
    // is lost. Equal dates keep their previous order.
    void SortNewestFirst();

    int GetImageCount() const { return static_cast<int>(images_.size()); }
    FeedImage GetImageAt(int index) const;
    void AddImage(const FeedImage& image);
    void SetImageAt(int index, const FeedImage& image);

    // Info list: rebuilds the title/time index, shows the author in place of
    // the site name where there is one, and records the number of entries.
    void Reindex();
    // Position of the first item whose MakeTitleTimeKey equals `key`, or -1.
    int FindByTitleTime(std::string_view key) const;
    // The entry after the one returned last, found again by its title and time
    // even when the list was rebuilt in between; the first entry when that one
    // is gone or was the last. An empty item when the list is empty.
    RssItem NextAfter();

    int GetIndexedCount() const { return indexedCount_; }
    int GetCurrentPosition() const { return current_; }

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
    void AddKey(const std::string& key);
    void RemoveKey(const std::string& key);
    void RebuildTitleTimeIndex();

    std::vector<RssItem> items_;
    // MakeItemKey -> number of items holding it (a count rather than a set,
    // so that replacing or removing one of two equal items, possible through
    // SetAt, leaves the other one found) and the last pass that saw it.
    struct KeyUse {
        std::size_t count = 0;
        std::uint32_t seenInPass = 0;
    };
    std::unordered_map<std::string, KeyUse> keys_;
    RetiredKeys retired_;
    std::uint32_t pass_ = 0;
    std::vector<FeedImage> images_;

    // MakeTitleTimeKey -> first position holding it. Only trusted while
    // `titleTimeValid_`; operations that move items clear the flag and
    // FindByTitleTime then walks the list instead.
    std::unordered_map<std::string, int> titleTimeIndex_;
    bool titleTimeValid_ = false;
    int indexedCount_ = 0;
    int current_ = 0;
    std::string lastShownKey_;
};

// Takes one item of a fetched feed into `list`, in document order: nothing when
// an equal item is present; otherwise the item gets the site's name and
// address, a positive number in its description is moved past the images the
// list already holds (sponsor feeds number their images from 1 per feed), and
// it is appended. True when the item was appended.
bool MergeFeedItem(ItemList& list, RssItem&& item, const std::string& siteName,
                   const std::string& siteAddress);
bool MergeFeedItem(ItemList& list, const RssItem& item, const std::string& siteName,
                   const std::string& siteAddress);
