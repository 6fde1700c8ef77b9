#pragma once

#include <map>
#include <string>
#include <vector>

// Pixel art in plain text, one character per pixel:
//   '.' empty, '-' light, '=' strong, '#' full.
// A file holds "key value" settings, then blocks; a block starts with a line
// "[name]" and its rows follow. Rows before any "[...]" line form one block
// with an empty name. Empty lines and lines starting with ';' are ignored.
struct PixelArtBlock {
    std::string name;
    int line = 0;  // where the block starts, for messages
    std::vector<std::string> rows;
};

struct PixelArtFile {
    std::map<std::string, std::string> settings;
    std::vector<PixelArtBlock> blocks;
};

// False with a message naming the line when the text cannot be read or a
// block's rows differ in length.
bool ParsePixelArt(const std::string& text, PixelArtFile& out, std::string& error);

// The level of a pixel character: 0 ('.') to 3 ('#').
int PixelLevel(char c);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so an interrupted build never leaves half a file.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
