#pragma once

#include <optional>
#include <string>
#include <vector>

// Reading and writing the program's text files. Files are written in UTF-8
// with CR LF line ends; readers accept CR LF and LF. A file that is not valid
// UTF-8 is read as CP932 (the encoding older copies of the files use) when it
// is valid CP932 and does not look like UTF-8 with a few broken bytes;
// otherwise it is read as UTF-8 with those bytes replaced, and its original
// bytes are kept beside it as "<name>.damaged", so no save can turn it into
// mojibake or lose what was there.
namespace TextFile {

// A larger file is not read at all (and, by the program, never saved over):
// 100,000 favourites with long names stay far below it.
inline constexpr std::size_t kMaxReadBytes = 256u << 20;

// The suffix of the copy of a damaged file's original bytes.
inline constexpr const char* kDamagedSuffix = ".damaged";

enum class ReadStatus {
    Ok,
    Missing,     // no such file: defaults, and the first save creates it
    Unreadable,  // it exists but cannot be opened or read (permissions, I/O error)
    NotAFile,    // a folder, named pipe, device or socket: never opened for reading
    TooLarge,    // over kMaxReadBytes: nothing is read rather than a part
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::vector<std::string> lines;  // without their line ends; only when Ok
};

// Reads a regular file without blocking (a pipe or a device is refused, not
// waited for) and decodes its lines.
ReadResult Read(const std::string& path);
// The lines when the file could be read, else nothing.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// "missing", "cannot be read", "not a regular file", "too large".
const char* Describe(ReadStatus status);

enum class LineEnds { CrLf, Lf };

enum class Encoding { Utf8, Cp932, DamagedUtf8 };

struct DecodedText {
    std::vector<std::string> lines;
    Encoding encoding = Encoding::Utf8;
};

// Splits file contents into lines, decoding them as described above.
DecodedText DecodeLines(std::string bytes);

// Writes the text, by default with every "\n" turned into CR LF. The text goes to a new
// file beside the target, which then replaces the target in one rename, so
// the old file stays whole when anything fails. False when nothing was saved.
// A successful save also removes temporary files of this file that an
// earlier save, killed half-way, left behind ("<name>.saving-XXXXXX", ten
// minutes old or more).
bool WriteAtomically(const std::string& path, const std::string& text,
                     LineEnds lineEnds = LineEnds::CrLf);

}  // namespace TextFile
