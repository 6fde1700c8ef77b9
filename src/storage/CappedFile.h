#pragma once

#include <cstddef>
#include <string>

// Reads a whole file that is expected to be small (a cached picture, say)
// without ever waiting or reading without end: only a regular file is read,
// a FIFO or device is refused without blocking, and a file above the cap is
// refused before it is read.
class CappedFile {
public:
    enum class Status { Ok, Unreadable, NotARegularFile, TooLarge };

    // `out` holds the bytes on Ok and is empty otherwise. `path` is UTF-8.
    static Status Read(const std::string& path, std::size_t maxBytes, std::string& out);
};
