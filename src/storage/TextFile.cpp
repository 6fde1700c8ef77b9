/*
 * Reads text files into lines and writes them back through AtomicFile. Read caps the file size,
 * tells a missing file from an unreadable one, and passes the bytes to DecodeLines. DecodeLines
 * picks UTF-8, CP932 or repaired UTF-8; a file read as damaged UTF-8 is first copied beside
 * itself. ReadLines turns any status but Ok into no result, so SiteList::LoadFile treats a missing
 * file like a failed read.
 */
#include "TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "AtomicFile.h"
#include "CappedFile.h"
#include "TextCodec.h"

namespace {

constexpr std::string_view kTempInfix = ".saving-";

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        // Every "\n" becomes "\r\n"; other characters pass through.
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
        // Only one "\r" before the "\n" is dropped, so "a\r\nb\n" gives {"a", "b"}. A closing "\n"
        // adds no empty line, and empty text gives no lines.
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
    std::string bytes;
    switch (CappedFile::Read(path, kMaxReadBytes, bytes)) {
        case CappedFile::Status::Ok:
            break;
        case CappedFile::Status::Unreadable: {
            // A file that is not there is no error: defaults, and the first
            // save creates it.
            struct stat st {};
            // stat runs again only to learn why the read failed; ENOTDIR covers a path whose
            // folder part is a plain file.
            const bool missing =
                ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
            result.status = missing ? ReadStatus::Missing : ReadStatus::Unreadable;
            return result;
        }
        case CappedFile::Status::NotARegularFile:
            result.status = ReadStatus::NotAFile;
            return result;
        case CappedFile::Status::TooLarge:
            result.status = ReadStatus::TooLarge;
            return result;
    }
    // Copied because DecodeLines takes the bytes by value and they are moved into it.
    std::string original = bytes;
    DecodedText decoded = DecodeLines(std::move(bytes));
    if (decoded.encoding == Encoding::DamagedUtf8) {
        // Kept before anything can save over the file; a folder that cannot
        // be written is never saved into either.
        AtomicFile copy(path + kDamagedSuffix, kTempInfix);
        // Commit runs only after Write succeeded.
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
    // Reached only with a value outside the enum's listed ones.
    return "";
}

DecodedText DecodeLines(std::string bytes) {
    // A UTF-8 byte order mark is dropped before any test.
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
