#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FeedImage.h"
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

    // Whether an item with the same title and the same date to the minute is present.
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
    // Empties items, keys and images. The rotation's remembered entry stays.
    void RemoveAll();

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
    // MakeItemKey -> number of items holding it. A count rather than a set, so
    // that replacing or removing one of two equal items (possible through
    // SetAt) leaves the other one found.
    std::unordered_map<std::string, std::size_t> keys_;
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
