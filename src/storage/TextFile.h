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

// Reading stops after this many bytes; a settings file is never near it.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// The suffix of the copy of a damaged file's original bytes.
inline constexpr const char* kDamagedSuffix = ".damaged";

// The lines of the file without their line ends, or nothing when the file
// cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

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
