/*
 * Walks the folder part of the path one prefix at a time, creating each prefix that stat cannot
 * find. For example, "a/b/c.txt" checks "a" then "a/b", and "/x/y" skips the empty root prefix and
 * checks "/x".
 */
#include "CreateDirectories.h"

#include <sys/stat.h>

#include <cerrno>

bool CreateDirectoriesFor(const std::string& path) {
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string::npos) return true;
    const std::string folder = path.substr(0, lastSlash);

    std::size_t start = 0;
    for (;;) {
        const auto slash = folder.find('/', start);
        const auto end = slash == std::string::npos ? folder.size() : slash;
        if (end > start) {  // skips the root and doubled slashes
            const std::string prefix = folder.substr(0, end);
            struct stat info {};
            // EEXIST covers a folder created by someone else between stat and mkdir. Mode 0777 is
            // narrowed by the umask.
            if (::stat(prefix.c_str(), &info) != 0 && ::mkdir(prefix.c_str(), 0777) != 0 &&
                errno != EEXIST)
                return false;
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}
