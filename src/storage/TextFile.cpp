#include "TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>
#include <utility>

#include "TextCodec.h"

namespace {

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool Close() {
        if (fd_ < 0) return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A save writes "<name>.saving-XXXXXX" beside the file. A process killed in
// the middle of a save leaves that file behind; the next successful save of
// the same file removes such leftovers once they are clearly abandoned (a
// save takes far less than this), so a save in progress elsewhere is spared.
constexpr std::string_view kTempInfix = ".saving-";
constexpr std::time_t kStaleTempSeconds = 10 * 60;

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return true;
}

// Removes our own stale "<name>.saving-XXXXXX" regular files beside `path`.
void RemoveStaleTempFiles(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix =
        path.substr(slash == std::string::npos ? 0 : slash + 1) + std::string(kTempInfix);
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTempName(entry->d_name, prefix)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (now - info.st_mtime < kStaleTempSeconds) continue;
        ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

// Makes the rename itself durable, so a power loss after a save cannot bring
// the old file back.
void SyncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen()) ::fsync(dir.get());
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

namespace TextFile {

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;

    std::string bytes;
    char buffer[65536];
    while (bytes.size() < kMaxReadBytes) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (bytes.size() > kMaxReadBytes) bytes.resize(kMaxReadBytes);
    return DecodeLines(std::move(bytes));
}

std::vector<std::string> DecodeLines(std::string bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    if (!TextCodec::IsValidUtf8(bytes)) bytes = TextCodec::Cp932ToUtf8(bytes);

    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = bytes.size();
        size_t len = end - start;
        if (len > 0 && bytes[start + len - 1] == '\r') --len;
        lines.emplace_back(bytes, start, len);
        if (last) break;
        start = end + 1;
    }
    return lines;
}

bool WriteAtomically(const std::string& path, const std::string& text, LineEnds lineEnds) {
    std::string tempPath = path + std::string(kTempInfix) + "XXXXXX";
    FileDescriptor fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (!fd.IsOpen()) return false;

    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const std::string data = lineEnds == LineEnds::CrLf ? WithCrLf(text) : text;
    const bool written = ::fchmod(fd.get(), mode) == 0 &&
                         WriteAll(fd.get(), data.data(), data.size()) && ::fsync(fd.get()) == 0;
    if (!fd.Close() || !written || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolderOf(path);
    RemoveStaleTempFiles(path);
    return true;
}

}  // namespace TextFile
