// Writes the feed documents of the benchmarks to files, for the measurements
// that run whole programs.
//
//   write_bench_feeds document FILE
//       the 5,000-item RSS 2.0 document of the parsing benchmarks
//   write_bench_feeds news20 ITEMS FILE, write_bench_feeds news10 ITEMS FILE
//       the RSS 2.0 / RSS 1.0 news document of the in-process parsing rows
//   write_bench_feeds favourites FOLDER BASE_URL FEEDS ITEMS
//       FEEDS mixed feeds of ITEMS items each into FOLDER/feeds/, and a
//       favourites file FOLDER/subscription.rsssite whose addresses are
//       BASE_URL + file name (BASE_URL ends in "/"); prints the item total
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFeeds.h"
#include "storage/SiteList.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

int Count(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && n > 0 && n <= 100000 ? static_cast<int>(n)
                                                                             : -1;
}

int Favourites(const std::string& folder, const std::string& baseUrl, int feeds, int items) {
    const std::filesystem::path feedFolder = std::filesystem::path(folder) / "feeds";
    std::error_code error;
    std::filesystem::create_directories(feedFolder, error);
    SiteList sites(folder + "/");
    int total = 0;
    for (int i = 0; i < feeds; ++i) {
        const BenchFeeds::Feed feed = BenchFeeds::MixedFeed(i, items);
        if (!WriteFile(feedFolder / feed.name, feed.body)) return 1;
        RssSite site;
        site.name = feed.siteName;
        site.address = baseUrl + feed.name;
        site.path = feed.siteName + ".rssitem";
        site.order = i;
        sites.Add(site);
        total += feed.items;
    }
    if (!sites.Save("subscription.rsssite")) return 1;
    std::printf("%d\n", total);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "document" && argc == 3)
        return WriteFile(argv[2], BenchFeeds::FiveThousandItemDocument()) ? 0 : 1;
    if ((command == "news20" || command == "news10") && argc == 4 && Count(argv[2]) > 0) {
        const int items = Count(argv[2]);
        return WriteFile(argv[3], command == "news20" ? BenchFeeds::NewsRss20Document(items)
                                                      : BenchFeeds::NewsRss10Document(items))
                   ? 0
                   : 1;
    }
    if (command == "favourites" && argc == 6) {
        const int feeds = Count(argv[4]);
        const int items = Count(argv[5]);
        if (feeds > 0 && items > 0) return Favourites(argv[2], argv[3], feeds, items);
    }
    std::fprintf(stderr,
                 "usage: %s document FILE\n"
                 "       %s news20|news10 ITEMS FILE\n"
                 "       %s favourites FOLDER BASE_URL FEEDS ITEMS\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
