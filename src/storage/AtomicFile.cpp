/*
 * Writes a file by replacing it. The constructor follows the target through symbolic links and
 * creates a uniquely named temporary file beside it with mkostemp. Write appends to that file, and
 * a failed write blocks Commit from then on. Commit gives the new file the old permissions,
 * flushes and closes it, renames it over the target, then syncs the folder and sweeps stale
 * temporary files with the same prefix. The destructor closes the descriptor and unlinks the
 * temporary file unless Commit succeeded.
 */
#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // A path without a slash gives "./", so opendir, the folder sync and a relative link
    // destination work on the current folder.
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkostemp's suffix: six letters or digits.
bool IsTempName(std::string_view name, std::string_view prefix) {
    // Only names of exactly the prefix plus six characters match, so a file with any other suffix
    // on the target's name is left alone.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return true;
}

// Makes the rename itself durable, so a power loss after a save cannot bring
// the old file back.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save must replace: a symbolic link is followed (a few levels,
// a dangling one to where it points), so the link stays and its target is
// updated instead of the link being replaced by a regular file.
std::string ResolveLinks(std::string path) {
    // The chain is followed at most eight links deep, which also ends a cycle; the path reached at
    // that point is returned.
    for (int level = 0; level < 8; ++level) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string destination(PATH_MAX, '\0');
        // readlink does not terminate the text, so the buffer is cut to the returned length n.
        const ssize_t n = ::readlink(path.c_str(), destination.data(), destination.size() - 1);
        if (n <= 0) return path;
        destination.resize(static_cast<std::size_t>(n));
        // A relative destination is read against the link's own folder: link "/a/b" pointing to
        // "c" becomes "/a/c".
        path = destination.front() == '/' ? destination : FolderOf(path) + destination;
    }
    return path;
}

}  // namespace

AtomicFile::AtomicFile(std::string target, std::string_view infix)
    : target_(ResolveLinks(std::move(target))), infix_(infix) {
    // mkostemp replaces the six X's in place, so temp_ then holds the real name. On failure it is
    // cleared, so the destructor unlinks nothing.
    temp_ = target_ + infix_ + "XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) temp_.clear();
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

bool AtomicFile::Write(std::string_view bytes) {
    // A failed write leaves failed_ set, so a partly written file is never committed.
    if (fd_ < 0 || failed_) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::Commit() {
    if (fd_ < 0 || failed_ || committed_) return false;
    struct stat old {};
    // The mask keeps only the permission bits. A target with mode 0600 gives the new file 0600,
    // and a missing target gives 0644.
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const bool written = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // fd_ is cleared before the rename is checked, so the destructor never closes the descriptor
    // twice. On failure temp_ is still set and the destructor unlinks it.
    fd_ = -1;
    if (!written || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    committed_ = true;
    SyncFolder(FolderOf(target_));
    RemoveStaleTempFiles(target_, infix_);
    return true;
}

void RemoveStaleTempFiles(const std::string& target, std::string_view infix) {
    const std::string prefix = NameOf(target) + std::string(infix);
    std::unique_ptr<DIR, CloseDir> dir(::opendir(FolderOf(target).c_str()));
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTempName(entry->d_name, prefix)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only regular files owned by the effective user are removed, examined without following
        // links. The age test then spares files younger than kStaleSeconds.
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (now - info.st_mtime < AtomicFile::kStaleSeconds) continue;
        ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}
