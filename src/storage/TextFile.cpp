#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "AtomicFile.h"
#include "TextCodec.h"

namespace {

constexpr std::string_view kTempInfix = ".saving-";

// Owns a POSIX file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        size_t len = end - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        lines.emplace_back(text, start, len);
        if (last) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

namespace TextFile {

ReadResult Read(const std::string& path) {
    ReadResult result;
    // Non-blocking: a named pipe or a device must not hold the start up.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen()) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.status = ReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotAFile;
        return result;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = ReadStatus::Unreadable;
            return result;
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
            result.status = ReadStatus::TooLarge;
            return result;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    std::string original = bytes;
    DecodedText decoded = DecodeLines(std::move(bytes));
    if (decoded.encoding == Encoding::DamagedUtf8) {
        // Kept before anything can save over the file; a folder that cannot
        // be written is never saved into either.
        AtomicFile copy(path + kDamagedSuffix, kTempInfix);
        if (copy.Write(original)) copy.Commit();
    }
    result.lines = std::move(decoded.lines);
    return result;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    ReadResult result = Read(path);
    if (result.status != ReadStatus::Ok) return std::nullopt;
    return std::move(result.lines);
}

const char* Describe(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return "read";
        case ReadStatus::Missing:
            return "missing";
        case ReadStatus::Unreadable:
            return "cannot be read";
        case ReadStatus::NotAFile:
            return "not a regular file";
        case ReadStatus::TooLarge:
            return "too large";
    }
    return "";
}

DecodedText DecodeLines(std::string bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    DecodedText out;
    if (TextCodec::IsValidUtf8(bytes)) {
        out.lines = SplitLines(bytes);
        return out;
    }
    TextCodec::Utf8Repair repaired = TextCodec::RepairUtf8(bytes);
    bool cp932 = false;
    std::string converted = TextCodec::Convert(bytes, "CP932", "UTF-8", &cp932);
    // Japanese text in CP932 forms almost no valid UTF-8 sequences; UTF-8
    // text with a stray byte forms many.
    if (cp932 && repaired.validMultibyte <= repaired.invalidBytes) {
        out.lines = SplitLines(converted);
        out.encoding = Encoding::Cp932;
    } else {
        out.lines = SplitLines(repaired.text);
        out.encoding = Encoding::DamagedUtf8;
    }
    return out;
}

bool WriteAtomically(const std::string& path, const std::string& text, LineEnds lineEnds) {
    AtomicFile file(path, kTempInfix);
    return file.Write(lineEnds == LineEnds::CrLf ? WithCrLf(text) : text) && file.Commit();
}

}  // namespace TextFile
