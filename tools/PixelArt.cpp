/*
 * Parses the text pixel-art format into settings and named blocks of equal-length rows, maps pixel
 * characters to levels, and reads or writes whole files for the tools.
 */
#include "PixelArt.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool IsPixelRow(const std::string& line) {
    // A row is non-empty and uses only the four pixel characters.
    return !line.empty() && line.find_first_not_of(".-=#") == std::string::npos;
}

}  // namespace

int PixelLevel(char c) {
    switch (c) {
        case '-':
            return 1;
        case '=':
            return 2;
        case '#':
            return 3;
        // Any other character, '.' included, counts as empty.
        default:
            return 0;
    }
}

bool ParsePixelArt(const std::string& text, PixelArtFile& out, std::string& error) {
    // Cleared first; on failure out keeps what was read before the failing line.
    out = PixelArtFile();
    std::istringstream in(text);
    std::string line;
    // Counts every line from 1, skipped ones included, so messages match the file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty() || line[0] == ';') continue;
        // Needs at least 3 characters, so "[]" is no block header and ends in an error.
        if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
            out.blocks.push_back({line.substr(1, line.size() - 2), number, {}});
        } else if (IsPixelRow(line)) {
            if (out.blocks.empty()) out.blocks.push_back({"", number, {}});
            std::vector<std::string>& rows = out.blocks.back().rows;
            if (!rows.empty() && rows.front().size() != line.size()) {
                error = where + "row length differs from the block's first row";
                return false;
            }
            rows.push_back(line);
        } else if (out.blocks.empty() && line.find(' ') != std::string::npos) {
            const std::size_t space = line.find(' ');
            out.settings[line.substr(0, space)] = line.substr(line.find_first_not_of(' ', space));
        } else {
            error = where + "neither a setting, a block name nor a row of pixels";
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
        out.close();
        // close flushes, so a failing final write shows only here and stops the rename.
        if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
