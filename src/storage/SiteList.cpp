/*
 * Keeps site entries in a vector, with three hash maps from path or address to the first position
 * holding that key. Add and IndexEntry extend the maps as entries are appended. Changes that shift
 * positions or alter a key (RemoveAt, SortByOrder, SetAt with a new key) rebuild all three maps.
 * Loading goes through ReadLines, which parses and Adds each line and then sorts. The loading_
 * state it sets limits what Add and SetAt do, and makes LoadFile and SaveFile refuse.
 */
#include "SiteList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "SiteFields.h"
#include "TextFile.h"
#include "WebAddress.h"

namespace {

// The maps are keyed by std::string, so the view is copied into one for the search.
int Lookup(const std::unordered_map<std::string, int>& index, std::string_view key) {
    const auto found = index.find(std::string(key));
    return found == index.end() ? -1 : found->second;
}

}  // namespace

SiteList::SiteList(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}

bool SiteList::LoadFile(const std::string& path) {
    // Load with an empty name yields the base folder itself, which ends in "/", so that case is
    // caught here.
    if (loading_ != kIdle || path.empty() || path.back() == '/') return false;
    const auto lines = TextFile::ReadLines(path);
    if (!lines) return false;
    ReadLines(*lines);
    return true;
}

void SiteList::ReadLines(const std::vector<std::string>& lines) {
    const int previous = loading_;
    loading_ = kLoading;
    // Empty lines and lines without a name are refused by Add.
    for (const std::string& line : lines) Add(ParseRegistryLine(line));
    SortByOrder();
    // The state found on entry is restored rather than forced to kIdle.
    loading_ = previous;
}

bool SiteList::SaveFile(const std::string& path) const {
    if (loading_ != kIdle || path.empty() || path.back() == '/') return false;
    return TextFile::WriteAtomically(path, FormatLines());
}

std::string SiteList::FormatLines() const {
    std::string text;
    for (const RssSite& site : entries_) text += FormatRegistryLine(site);
    return text;
}

void SiteList::Add(RssSite site) {
    if (loading_ != kIdle && loading_ != kLoading) return;
    if (site.name.empty()) return;
    if (FindByPath(site.name) >= 0) return;
    if (site.IsFeedSite()) {
        // "https://" addresses are kept as they are.
        if (!IsWebAddress(site.address)) site.address.insert(0, "http://");
        if (feedAddressIndex_.count(site.address) != 0) return;
    }
    entries_.push_back(std::move(site));
    IndexEntry(GetCount() - 1);
}

void SiteList::Assign(const SiteList& other) {
    // Copied first: `other` may be this list.
    const std::vector<RssSite> entries = other.entries_;
    entries_.clear();
    pathIndex_.clear();
    feedAddressIndex_.clear();
    addressIndex_.clear();
    for (const RssSite& site : entries) Add(site);
}

RssSite SiteList::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? entries_[index] : RssSite();
}

void SiteList::SetAt(int index, const RssSite& site) {
    if (index < 0 || index >= GetCount()) return;
    RssSite& slot = entries_[index];
    if (loading_ == kLoading) {
        slot.lastModified = site.lastModified;
        slot.spareDate = site.spareDate;
        return;
    }
    // No index is keyed by name, so a change of name alone keeps the indexes valid.
    const bool rekeyed =
        slot.path != site.path || slot.address != site.address || slot.kind != site.kind;
    slot = site;
    // A changed key may uncover a later entry with the old key or move the
    // first position of the new one: rebuild rather than patch.
    if (rekeyed) RebuildIndexes();
}

void SiteList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    entries_.erase(entries_.begin() + index);
    RebuildIndexes();
}

void SiteList::SortByOrder() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const RssSite& a, const RssSite& b) {
        // As unsigned, -1 becomes 4294967295, so entries with a negative order sort after every
        // non-negative one.
        return static_cast<std::uint32_t>(a.order) < static_cast<std::uint32_t>(b.order);
    });
    RebuildIndexes();
}

int SiteList::FindByPath(std::string_view path) const {
    return Lookup(pathIndex_, path);
}

int SiteList::FindByAddress(std::string_view address) const {
    return Lookup(addressIndex_, address);
}

void SiteList::IndexEntry(int position) {
    const RssSite& site = entries_[position];
    // try_emplace keeps an existing key, so when positions are indexed in ascending order the
    // first one wins.
    pathIndex_.try_emplace(site.path, position);
    addressIndex_.try_emplace(site.address, position);
    if (site.IsFeedSite()) feedAddressIndex_.try_emplace(site.address, position);
}

void SiteList::RebuildIndexes() {
    pathIndex_.clear();
    feedAddressIndex_.clear();
    addressIndex_.clear();
    for (int i = 0; i < GetCount(); ++i) IndexEntry(i);
}
