/*
 * Creates missing folders one path prefix at a time with mkdir, counting an existing folder as
 * success, and reads the executable's path from the /proc link.
 */
#include "FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

bool MakeFolders(const std::string& folder) {
    // Starting the search at 1 skips a leading slash, so "/a/b/" tries "/a", "/a/b", then the
    // whole string.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        // Doubled slashes give the same prefix twice; mkdir then reports EEXIST.
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            struct stat info {};
            if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        }
        if (end == std::string::npos) return true;
    }
}

bool CreateDirectoriesFor(const std::string& path) {
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos || lastSlash == 0) return true;
    return MakeFolders(path.substr(0, lastSlash));
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    // readlink adds no terminator, so its returned length sets the string's end.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}
