#include "DroppedLink.h"

#include <vector>

#include "storage/AsciiText.h"
#include "storage/CappedFile.h"
#include "storage/EntryText.h"
#include "storage/TextCodec.h"
#include "storage/WebAddress.h"

namespace {

constexpr std::string_view kWhitespace = " \t\r\n\f\v";

std::string_view Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(kWhitespace);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kWhitespace) - begin + 1);
}

// Lines without their LF or CR LF ends.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Dropped bytes can be anything; the program's text is UTF-8.
std::string Utf8(std::string_view bytes) {
    if (TextCodec::IsValidUtf8(bytes)) return std::string(bytes);
    return TextCodec::RepairUtf8(bytes).text;
}

// Browsers write "text/x-moz-url" in UTF-16 of the host's byte order; an
// ASCII address in UTF-16 always holds zero bytes, so text without any is
// taken for UTF-8, which some programs write instead.
std::string DecodeMozUrl(std::string_view bytes) {
    if (bytes.find('\0') == std::string_view::npos) return Utf8(bytes);
    const char* from = "UTF-16LE";
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        bytes.remove_prefix(2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        bytes.remove_prefix(2);
        from = "UTF-16BE";
    }
    if (bytes.size() % 2 != 0) bytes.remove_suffix(1);
    std::string text = TextCodec::Convert(bytes, from, "UTF-8");
    // The source may count the terminating zero in.
    return text.substr(0, text.find('\0'));
}

std::string FirstUriListEntry(std::string_view bytes) {
    for (const std::string_view line : Lines(bytes)) {
        const std::string_view entry = Trim(line);
        if (!entry.empty() && entry.front() != '#') return Utf8(entry);
    }
    return {};
}

// Plain text counts only when it is one http(s) address and nothing else,
// so text dragged from anywhere never becomes a file path or other scheme.
std::string PlainWebAddress(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (!IsWebAddress(trimmed) || trimmed.find_first_of(kWhitespace) != std::string_view::npos)
        return {};
    return std::string(trimmed);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The local path of a "file:" URL: nothing when `url` is no file URL, an
// empty path when it names another host or cannot be a path.
std::optional<std::string> LocalPathOf(std::string_view url) {
    if (!StartsWithNoCase(url, "file:")) return std::nullopt;
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::string();
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsNoCase(host, "localhost")) return std::string();
        rest.remove_prefix(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest.front() != '/') return std::string();
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    if (path.find('\0') != std::string::npos) return std::string();
    return path;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

DroppedLink Cleaned(std::string_view address, std::string_view name) {
    return {CleanEntryAddress(Trim(address)), CleanEntryName(Trim(name))};
}

std::string_view WithoutUtf8Bom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// A "[Group]" header line: its name; nothing for other lines.
std::optional<std::string_view> GroupOf(std::string_view line) {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// A Windows Internet shortcut: an INI file, written in the system's code
// page (CP932 on Japanese systems) or in UTF-8.
DroppedLink FromUrlShortcut(std::string_view fileName, std::string_view contents) {
    const std::string text = TextCodec::IsValidUtf8(contents)
                                 ? std::string(WithoutUtf8Bom(contents))
                                 : TextCodec::Cp932ToUtf8(contents);
    bool inShortcut = false;
    for (const std::string_view raw : Lines(text)) {
        const std::string_view line = Trim(raw);
        if (const auto group = GroupOf(line)) {
            inShortcut = EqualsNoCase(Trim(*group), "InternetShortcut");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inShortcut || equals == std::string_view::npos) continue;
        if (!EqualsNoCase(Trim(line.substr(0, equals)), "URL")) continue;
        const std::string_view address = Trim(line.substr(equals + 1));
        if (address.empty()) return {};
        const std::string_view name = fileName.substr(0, fileName.size() - 4);  // ".url"
        return Cleaned(address, Utf8(name));
    }
    return {};
}

// Undoes the escapes of a desktop entry's string values.
std::string DesktopValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += value[i];
                break;
        }
    }
    return out;
}

// A freedesktop link: a desktop entry of type Link. Its name falls back to
// the file name without ".desktop".
DroppedLink FromDesktopLink(std::string_view fileName, std::string_view contents) {
    const std::string text = Utf8(WithoutUtf8Bom(contents));
    bool inEntry = false;
    bool isLink = false;
    std::optional<std::string> address;
    std::optional<std::string> name;
    for (const std::string_view raw : Lines(text)) {
        const std::string_view line = Trim(raw);
        if (const auto group = GroupOf(line)) {
            inEntry = *group == "Desktop Entry";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string value = DesktopValue(Trim(line.substr(equals + 1)));
        // "[$e]" marks a value with environment variables to expand; a web
        // address has none.
        if (key == "Type") isLink = value == "Link";
        if ((key == "URL" || key == "URL[$e]") && !address) address = value;
        if (key == "Name" && !name) name = value;
    }
    if (!isLink || !address || Trim(*address).empty()) return {};
    if (!name) name = Utf8(fileName.substr(0, fileName.size() - 8));  // ".desktop"
    return Cleaned(*address, *name);
}

}  // namespace

int DroppedLink::GrantedEffect(int proposed) {
    return proposed == kCopy || proposed == kLink ? proposed : kNone;
}

DroppedLink DroppedLink::FromDragData(const DragData& data) {
    std::string address;
    std::string name;
    if (data.mozUrl) {
        const std::string text = DecodeMozUrl(*data.mozUrl);
        const std::vector<std::string_view> lines = Lines(text);
        if (!lines.empty()) address = Trim(lines[0]);
        if (!address.empty() && lines.size() > 1) name = lines[1];
    }
    if (address.empty() && data.uriList) address = FirstUriListEntry(*data.uriList);
    if (address.empty() && data.plainText) address = PlainWebAddress(*data.plainText);
    if (address.empty()) return {};

    if (const std::optional<std::string> path = LocalPathOf(address))
        return FromShortcutFile(*path);
    return Cleaned(address, name);
}

DroppedLink DroppedLink::FromShortcutFile(const std::string& path) {
    const std::string_view fileName = FileNameOf(path);
    if (!EndsWithNoCase(fileName, ".url") && !EndsWithNoCase(fileName, ".desktop")) return {};
    std::string contents;
    if (CappedFile::Read(path, kMaxShortcutBytes, contents) != CappedFile::Status::Ok) return {};
    return FromShortcut(fileName, contents);
}

DroppedLink DroppedLink::FromShortcut(std::string_view fileName, std::string_view contents) {
    if (EndsWithNoCase(fileName, ".url")) return FromUrlShortcut(fileName, contents);
    if (EndsWithNoCase(fileName, ".desktop")) return FromDesktopLink(fileName, contents);
    return {};
}

DroppedLink::Step DroppedLink::NextStep() const {
    if (address.empty()) return Step::kNothing;
    return IsWebAddress(address) ? Step::kFetch : Step::kWarn;
}
