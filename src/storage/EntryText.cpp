/*
 * Each byte is checked on its own, so multi-byte UTF-8 characters pass through unchanged; names
 * and addresses differ only in what replaces a double quote.
 */
#include "EntryText.h"

namespace {

std::string Clean(std::string_view text, std::string_view quoteReplacement) {
    std::string out;
    // Each input character gives at least one output character.
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\t' || c == '\r' || c == '\n') {
            out += ' ';
        } else if (c == '"') {
            out += quoteReplacement;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string CleanEntryName(std::string_view text) {
    return Clean(text, "\xEF\xBC\x82");  // U+FF02 FULLWIDTH QUOTATION MARK
}

std::string CleanEntryAddress(std::string_view text) {
    return Clean(text, "%22");
}
