#pragma once

#include <string>
#include <string_view>

// A new file written beside `target` ("<target><infix>XXXXXX") that takes the
// target's place in one rename on Commit and disappears otherwise, so a crash,
// a full disk or a failed transfer never leaves a truncated file where the
// old one was. The new file gets the old file's permissions (0644 for a new
// one). A target that is a symbolic link is written through: the file it
// points to is replaced and the link stays. A successful Commit also removes
// temporary files of the same target that an earlier writer, killed
// half-way, left behind.
class AtomicFile {
public:
    AtomicFile(std::string target, std::string_view infix);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Appends; false when the bytes could not all be written.
    bool Write(std::string_view bytes);
    // Flushes the new file to the disk and renames it over the target. False
    // (target untouched, new file gone) when any step failed.
    bool Commit();

    // Temporary files older than this are abandoned: no write takes so long.
    static constexpr long kStaleSeconds = 10 * 60;

private:
    std::string target_;
    std::string infix_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
    bool committed_ = false;
};

// Removes our own abandoned "<target><infix>XXXXXX" regular files beside
// `target` that are at least AtomicFile::kStaleSeconds old; a write in
// progress elsewhere is spared.
void RemoveStaleTempFiles(const std::string& target, std::string_view infix);
