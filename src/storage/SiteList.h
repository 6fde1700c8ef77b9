#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RssSite.h"

// The favourites or the site list: entries in list order, one per feed
// address, with indexes by path and by address. Stored one entry per line in
// a ".rsssite" file in the base folder.
//
// No lock: the update worker walks the favourites during a pass, and the user
// interface leaves the list alone until the pass has ended.
class SiteList {
public:
    // `baseFolder` ends in "/"; Load and Save name files in it.
    explicit SiteList(std::string baseFolder = {});

    // Adds the entries of base folder + `fileName` to those present, then
    // sorts the list by order. False (list unchanged) when the list is being
    // loaded, the name is empty or the file cannot be read.
    bool Load(const std::string& fileName) { return LoadFile(baseFolder_ + fileName); }
    // The same with a full path.
    bool LoadFile(const std::string& path);
    // Takes the entries of the lines of a registry file, as Load does.
    void ReadLines(const std::vector<std::string>& lines);
    // Rewrites base folder + `fileName` with every entry in list order. False
    // (old file untouched) when the list is being loaded, the name is empty or
    // the file could not be written.
    bool Save(const std::string& fileName) const { return SaveFile(baseFolder_ + fileName); }
    bool SaveFile(const std::string& path) const;
    // The text Save writes (with "\n" line ends).
    std::string FormatLines() const;

    // Appends the entry unless its name is empty, some entry's path equals
    // its name, or it is a feed site whose address (after "http://" was put in
    // front of one that starts with neither "http://" nor "https://") another
    // feed site already has.
    void Add(RssSite site);
    // Empties the list, then Adds every entry of `other` in its order.
    void Assign(const SiteList& other);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // A copy, or a new entry when the index is out of range.
    RssSite GetAt(int index) const;
    // Replaces the entry (while a file is being loaded only its two dates).
    // Out-of-range indexes do nothing.
    void SetAt(int index, const RssSite& site);
    // Removes the entry; later entries move up. Out-of-range indexes do nothing.
    void RemoveAt(int index);
    // Sorts by `order` read as an unsigned number; equal orders keep their
    // relative order.
    void SortByOrder();

    // Position of the first entry with this path / address, or -1.
    int FindByPath(std::string_view path) const;
    int FindByAddress(std::string_view address) const;
    bool ContainsAddress(std::string_view address) const { return FindByAddress(address) >= 0; }

    const std::string& GetBaseFolder() const { return baseFolder_; }
    const std::vector<RssSite>& entries() const { return entries_; }

private:
    enum LoadingState { kIdle = 0, kLoading = 3 };

    void IndexEntry(int position);
    void RebuildIndexes();

    int loading_ = kIdle;
    std::string baseFolder_;
    std::vector<RssSite> entries_;
    // Each index holds the first position of its key.
    std::unordered_map<std::string, int> pathIndex_;
    // Feed sites only: one entry per feed address.
    std::unordered_map<std::string, int> feedAddressIndex_;
    // Every entry's address, for FindByAddress.
    std::unordered_map<std::string, int> addressIndex_;
};

inline constexpr const char* kFavouritesFile = "subscription.rsssite";
inline constexpr const char* kSiteListFile = "regist.rsssite";
