// Any URL: its cached copy must lie inside the sponsor folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/ImageCachePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folder ends in "/", so the prefix test below also checks the separator.
    static const std::string folder = "/sponsor/RssPartano/RSS_Sponsor/";
    const std::string path =
        ImageCachePath(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    // An empty result means the address was refused, so there is nothing to check.
    if (path.empty()) return 0;
    // The path must start with the folder and name something inside it.
    if (path.compare(0, folder.size(), folder) != 0 || path.size() == folder.size())
        __builtin_trap();
    // Wrapping the rest in slashes lets the searches catch a ".." or "." segment at either end.
    // For example, "../x" becomes "/../x/".
    const std::string rest = "/" + path.substr(folder.size()) + "/";
    if (rest.find("/../") != std::string::npos || rest.find("/./") != std::string::npos ||
        rest.find("//") != std::string::npos || rest.find('\0') != std::string::npos)
        __builtin_trap();
    return 0;
}
