/*
 * Converts one site entry to and from its line in a registry file. ParseRegistryLine takes ten
 * tab-separated fields off the front of the line with SplitField, in a fixed order.
 * FormatRegistryLine writes the same fields in the same order, so the two must change together.
 * The text colour is the only field in hexadecimal: ParseHexColor reads it and %x writes it.
 */
#include "SiteFields.h"

#include <cstdio>

#include "NumberText.h"
#include "RegistryDate.h"

std::string SplitField(std::string_view& line, char separator) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Each quote flips the state, so a tab between an opening and a closing quote stays inside
        // the field.
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == separator && !quoted) {
            std::string field(line.substr(0, i));
            line.remove_prefix(i + 1);
            return field;
        }
    }
    return std::string(line);
}

std::uint32_t ParseHexColor(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        }
        // Worked through for "1A": the 1 makes the value 1, then 1 * 16 + 10 gives 26.
        value = (value << 4) + digit;
    }
    return value;
}

RssSite ParseRegistryLine(std::string_view line) {
    RssSite site;
    site.kind = ParseDecimal(SplitField(line, '\t'));
    site.name = SplitField(line, '\t');
    site.address = SplitField(line, '\t');
    site.path = SplitField(line, '\t');
    if (site.path.empty()) site.path = site.name + "\\";
    site.lastModified = ParseRegistryDate(SplitField(line, '\t'));
    site.spareDate = ParseRegistryDate(SplitField(line, '\t'));
    site.textColor = ParseHexColor(SplitField(line, '\t'));
    site.folderColor = ParseDecimal(SplitField(line, '\t'));
    site.order = ParseDecimal(SplitField(line, '\t'));
    site.engine = ParseDecimal(SplitField(line, '\t'));
    return site;
}

std::string FormatRegistryLine(const RssSite& site) {
    const std::string lastModified = site.lastModified.Format(kSecondFormat);
    const std::string spareDate = site.spareDate.Format(kSecondFormat);
    std::string line;
    // The 96 extra bytes are room for the two dates, the colour, the three numbers and the
    // separators.
    line.reserve(site.name.size() + site.address.size() + site.path.size() + 96);
    line.append(std::to_string(site.kind)).append("\t");
    line.append(site.name).append("\t");
    line.append(site.address).append("\t");
    line.append(site.path).append("\t");
    line.append(lastModified).append("\t");
    line.append(spareDate).append("\t");
    char color[16];
    // The colour is written in lowercase hex without leading zeros, which ParseHexColor reads
    // back: 0x00FF00 is written as ff00.
    std::snprintf(color, sizeof color, "%x", static_cast<unsigned>(site.textColor));
    line.append(color).append("\t");
    line.append(std::to_string(site.folderColor)).append("\t");
    line.append(std::to_string(site.order)).append("\t");
    line.append(std::to_string(site.engine)).append("\n");
    return line;
}
