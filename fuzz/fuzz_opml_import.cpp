// Any bytes as an OPML file imported into a small favourites list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "feeds/formats/OpmlImport.h"
#include "storage/SiteList.h"

namespace {

// Builds a folder "News" with one feed, "Old", in it. Every input is imported into a fresh copy of
// this list.
SiteList Favourites() {
    SiteList list;
    RssSite folder;
    folder.kind = RssSite::kFolder;
    folder.name = "News";
    folder.path = "News\\";
    list.Add(folder);
    RssSite feed;
    feed.name = "Old";
    feed.address = "http://old.example.com/rss";
    feed.path = "News\\Old.rssitem";
    list.Add(feed);
    return list;
}

// Tab, carriage return, line feed and double quote are the characters the checks below forbid in a
// new entry's name, path and address.
bool BreaksRegistryLine(std::string_view text) {
    return text.find_first_of("\t\r\n\"") != std::string_view::npos;
}

// Splits at each line feed. Text after the last line feed is dropped, so the count check after
// ReadLines fails unless FormatLines ends every line with one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The importer is static and reused across inputs. kBefore is the untouched list that results
    // are compared against.
    static OpmlImport import;
    static const SiteList kBefore = Favourites();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    SiteList list = Favourites();
    const bool ok = import.ImportBytes(bytes, &list);
    // A failed import must leave the list exactly as it was.
    if (!ok && list.entries() != kBefore.entries()) __builtin_trap();
    // Entries are only appended, and the existing ones keep their places and contents.
    if (list.GetCount() < kBefore.GetCount()) __builtin_trap();
    for (int i = 0; i < kBefore.GetCount(); ++i) {
        if (list.GetAt(i) != kBefore.GetAt(i)) __builtin_trap();
    }

    std::unordered_set<std::string> addresses;
    for (int i = 0; i < list.GetCount(); ++i) {
        const RssSite site = list.GetAt(i);
        // Feed addresses must be unique across the whole list, "Old" included.
        if (site.IsFeedSite() && !addresses.insert(site.address).second) __builtin_trap();
        if (i < kBefore.GetCount()) continue;
        if (site.kind != RssSite::kFeedSite) __builtin_trap();
        if (site.name.empty() || site.address.empty()) __builtin_trap();
        // A new entry's path is its bare name plus ".rssitem", with no folder prefix.
        if (site.path != site.name + ".rssitem") __builtin_trap();
        if (BreaksRegistryLine(site.name) || BreaksRegistryLine(site.path) ||
            BreaksRegistryLine(site.address))
            __builtin_trap();
    }

    // Saved and read back, every entry stays as it was.
    SiteList reread;
    // The list is written out and read back, and kind, name, address and path must all survive the
    // trip.
    reread.ReadLines(Lines(list.FormatLines()));
    if (reread.GetCount() != list.GetCount()) __builtin_trap();
    for (int i = 0; i < list.GetCount(); ++i) {
        const RssSite a = list.GetAt(i), b = reread.GetAt(i);
        if (a.kind != b.kind || a.name != b.name || a.address != b.address || a.path != b.path)
            __builtin_trap();
    }

    // A second import of the same bytes finds every feed already there.
    const int count = list.GetCount();
    // Importing the same bytes again must give the same result and add nothing.
    if (import.ImportBytes(bytes, &list) != ok || list.GetCount() != count) __builtin_trap();
    return 0;
}
