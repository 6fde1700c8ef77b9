#include "ItemList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ItemKeys.h"
#include "NumberText.h"

namespace {

// Dated items before the others; NaN counts as undated so that the ordering
// stays a strict weak ordering whatever a caller stored.
bool HasSortableDate(const DateTime& date) {
    return date.IsValid() && std::isfinite(date.days());
}

}  // namespace

RssItem ItemList::GetAt(int index) const {
    return InRange(index) ? items_[index] : RssItem();
}

bool ItemList::Contains(const RssItem& item) const {
    const std::string key = MakeItemKey(item);
    return keys_.find(key) != keys_.end() || retired_.Contains(key);
}

bool ItemList::AddUnlessPresent(const RssItem& item) {
    return AddUnlessPresent(RssItem(item));
}

bool ItemList::AddUnlessPresent(RssItem&& item) {
    // One look-up decides and inserts; the key is only moved in when new.
    const auto [slot, inserted] = keys_.try_emplace(MakeItemKey(item), KeyUse{1, pass_});
    if (!inserted) {
        slot->second.seenInPass = pass_;
        return false;
    }
    if (retired_.Contains(slot->first)) {
        keys_.erase(slot);
        return false;
    }
    try {
        items_.push_back(std::move(item));
    } catch (...) {
        keys_.erase(slot);
        throw;
    }
    // Appending moves nobody, so the index stays exact: a key already present
    // keeps its earlier position.
    if (titleTimeValid_)
        titleTimeIndex_.try_emplace(MakeTitleTimeKey(items_.back()), GetCount() - 1);
    return true;
}

void ItemList::ReserveWhenEmpty(std::size_t count) {
    if (!items_.empty()) return;
    items_.reserve(count);
    keys_.reserve(count);
}

void ItemList::SetAt(int index, const RssItem& item) {
    if (!InRange(index)) return;
    RssItem& slot = items_[index];
    if (titleTimeValid_ && MakeTitleTimeKey(slot) != MakeTitleTimeKey(item)) {
        titleTimeValid_ = false;
    }
    RemoveKey(MakeItemKey(slot));
    slot = item;
    AddKey(MakeItemKey(slot));
}

void ItemList::RemoveAt(int index) {
    if (!InRange(index)) return;
    RemoveKey(MakeItemKey(items_[index]));
    items_.erase(items_.begin() + index);
    titleTimeValid_ = false;
}

void ItemList::RemoveAll() {
    items_.clear();
    keys_.clear();
    retired_.Clear();
    images_.clear();
    titleTimeIndex_.clear();
    titleTimeValid_ = true;
}

void ItemList::ClearDescriptions() {
    // Their memory goes too: clear() alone would keep it.
    for (RssItem& item : items_) {
        item.description.clear();
        item.description.shrink_to_fit();
    }
}

std::size_t ItemList::DropOldestUncarried(std::size_t limit, const CarriedTest& carried) {
    if (items_.size() <= limit) return 0;
    std::size_t excess = items_.size() - limit;
    std::vector<bool> drop(items_.size());
    for (std::size_t i = items_.size(); i-- > 0 && excess > 0;) {
        const auto found = keys_.find(MakeItemKey(items_[i]));
        const std::uint32_t seen = found == keys_.end() ? 0 : found->second.seenInPass;
        if (carried(items_[i], seen)) continue;
        drop[i] = true;
        --excess;
    }
    std::vector<std::string> gone;  // keys that no item holds any more
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!drop[i]) {
            if (kept != i) items_[kept] = std::move(items_[i]);
            ++kept;
            continue;
        }
        std::string key = MakeItemKey(items_[i]);
        const auto found = keys_.find(key);
        if (found != keys_.end() && --found->second.count == 0) {
            keys_.erase(found);
            gone.push_back(std::move(key));
        }
    }
    const std::size_t dropped = items_.size() - kept;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    retired_.Add(gone);
    titleTimeValid_ = false;
    return dropped;
}

void ItemList::SortNewestFirst() {
    // Treating undated items as "equal to everything" would not be a strict
    // weak ordering (and undefined behaviour for the sort); putting them after
    // the dated ones keeps the visible order and every item.
    std::stable_sort(items_.begin(), items_.end(), [](const RssItem& a, const RssItem& b) {
        const bool aDated = HasSortableDate(a.date);
        const bool bDated = HasSortableDate(b.date);
        if (aDated != bDated) return aDated;
        return aDated && b.date < a.date;
    });
    titleTimeValid_ = false;
}

FeedImage ItemList::GetImageAt(int index) const {
    return index >= 0 && index < GetImageCount() ? images_[index] : FeedImage();
}

void ItemList::AddImage(const FeedImage& image) {
    images_.push_back(image);
}

void ItemList::SetImageAt(int index, const FeedImage& image) {
    if (index >= 0 && index < GetImageCount()) images_[index] = image;
}

void ItemList::Reindex() {
    for (RssItem& item : items_) {
        // The item key depends on title and date only, so it stays as it is.
        if (!item.author.empty() && item.author != item.siteName) item.siteName = item.author;
    }
    RebuildTitleTimeIndex();
    indexedCount_ = GetCount();
}

int ItemList::FindByTitleTime(std::string_view key) const {
    if (titleTimeValid_) {
        const auto found = titleTimeIndex_.find(std::string(key));
        return found == titleTimeIndex_.end() ? -1 : found->second;
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (MakeTitleTimeKey(items_[i]) == key) return i;
    }
    return -1;
}

RssItem ItemList::NextAfter() {
    if (items_.empty()) return RssItem();
    if (!titleTimeValid_) RebuildTitleTimeIndex();
    const int shown = FindByTitleTime(lastShownKey_);
    int next = shown < 0 ? 0 : shown + 1;
    if (next >= GetCount()) next = 0;
    current_ = next;
    lastShownKey_ = MakeTitleTimeKey(items_[next]);
    return items_[next];
}

void ItemList::AddKey(const std::string& key) {
    KeyUse& use = keys_[key];
    ++use.count;
    use.seenInPass = pass_;
}

void ItemList::RemoveKey(const std::string& key) {
    const auto found = keys_.find(key);
    if (found != keys_.end() && --found->second.count == 0) keys_.erase(found);
}

void ItemList::RebuildTitleTimeIndex() {
    titleTimeIndex_.clear();
    titleTimeIndex_.reserve(items_.size());
    // The first position wins, as a walk from the start would find it.
    for (int i = 0; i < GetCount(); ++i)
        titleTimeIndex_.try_emplace(MakeTitleTimeKey(items_[i]), i);
    titleTimeValid_ = true;
}

bool MergeFeedItem(ItemList& list, RssItem&& item, const std::string& siteName,
                   const std::string& siteAddress) {
    // Neither the site nor the description is part of the key, so the one
    // look-up in AddUnlessPresent decides whether the item is new.
    item.siteName = siteName;
    item.feedUrl = siteAddress;
    const std::int32_t number = ParseDecimal(item.description);
    if (number > 0) {
        // 64 bits: a huge number plus the image count must not overflow.
        item.description = std::to_string(std::int64_t{number} + list.GetImageCount());
    }
    return list.AddUnlessPresent(std::move(item));
}

bool MergeFeedItem(ItemList& list, const RssItem& item, const std::string& siteName,
                   const std::string& siteAddress) {
    return MergeFeedItem(list, RssItem(item), siteName, siteAddress);
}
