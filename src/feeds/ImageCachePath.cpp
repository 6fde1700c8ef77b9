/*
 * Maps a feed image URL onto a relative cache path under the sponsor folder. The URL is walked one
 * slash-separated name at a time, and any name that could escape the folder or cannot be a file
 * name rejects the whole URL.
 */
#include "ImageCachePath.h"

#include "storage/ProgramFolders.h"

namespace {
constexpr std::size_t kMaxNameBytes = 255;  // one file or folder name on Linux
}

std::string ImageCachePath(std::string_view url) {
    // Uses the folder from GetSponsorFolder; the two-argument form lets a caller supply any
    // folder.
    return ImageCachePath(url, GetSponsorFolder());
}

std::string ImageCachePath(std::string_view url, const std::string& sponsorFolder) {
    if (url.substr(0, 7) == "http://") url.remove_prefix(7);
    if (url.empty() || sponsorFolder.empty()) return {};
    std::string path;
    std::size_t start = 0;
    // Using "<=" gives the text after the last separator a turn, even when it is empty; for "h/a/"
    // that empty final name ends the walk with an empty result.
    while (start <= url.size()) {
        std::size_t end = url.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view name = url.substr(start, end - start);
        const bool last = end == url.size();
        if (name.empty()) {
            if (last) return {};  // a folder, not a file
        } else {
            if (name == "." || name == ".." || name.size() > kMaxNameBytes) return {};
            for (unsigned char c : name) {
                if (c < 0x20 || c == 0x7F) return {};
            }
            if (!path.empty()) path += '/';
            path.append(name);
        }
        start = end + 1;
    }
    return path.empty() ? std::string() : sponsorFolder + path;
}
