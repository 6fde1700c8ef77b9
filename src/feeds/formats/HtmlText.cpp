#include "HtmlText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "storage/AsciiText.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Elements a browser shows apart from the text around them.
constexpr std::string_view kBlockElements[] = {
    "address", "article", "aside",    "blockquote", "br",     "caption", "dd",    "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure", "footer",  "form",  "h1",
    "h2",      "h3",      "h4",       "h5",         "h6",     "header",  "hr",    "li",
    "main",    "nav",     "ol",       "p",          "pre",    "section", "table", "tbody",
    "td",      "tfoot",   "th",       "thead",      "tr",     "ul",
};

bool IsBlockElement(std::string_view name) {
    return std::find(std::begin(kBlockElements), std::end(kBlockElements), name) !=
           std::end(kBlockElements);
}

// Elements whose content is never text for the reader.
bool IsHiddenElement(std::string_view name) {
    return name == "script" || name == "style";
}

struct NamedReference {
    std::string_view name;
    char32_t code;
};

// The markup entities, the Latin-1 set and the punctuation feeds commonly use.
constexpr NamedReference kNamedReferences[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
    {"apos", '\''},     {"nbsp", 0xA0},     {"iexcl", 0xA1},   {"cent", 0xA2},
    {"pound", 0xA3},    {"curren", 0xA4},   {"yen", 0xA5},     {"brvbar", 0xA6},
    {"sect", 0xA7},     {"uml", 0xA8},      {"copy", 0xA9},    {"ordf", 0xAA},
    {"laquo", 0xAB},    {"not", 0xAC},      {"shy", 0xAD},     {"reg", 0xAE},
    {"macr", 0xAF},     {"deg", 0xB0},      {"plusmn", 0xB1},  {"sup2", 0xB2},
    {"sup3", 0xB3},     {"acute", 0xB4},    {"micro", 0xB5},   {"para", 0xB6},
    {"middot", 0xB7},   {"cedil", 0xB8},    {"sup1", 0xB9},    {"ordm", 0xBA},
    {"raquo", 0xBB},    {"frac14", 0xBC},   {"frac12", 0xBD},  {"frac34", 0xBE},
    {"iquest", 0xBF},   {"Agrave", 0xC0},   {"Aacute", 0xC1},  {"Acirc", 0xC2},
    {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Aring", 0xC5},   {"AElig", 0xC6},
    {"Ccedil", 0xC7},   {"Egrave", 0xC8},   {"Eacute", 0xC9},  {"Ecirc", 0xCA},
    {"Euml", 0xCB},     {"Igrave", 0xCC},   {"Iacute", 0xCD},  {"Icirc", 0xCE},
    {"Iuml", 0xCF},     {"ETH", 0xD0},      {"Ntilde", 0xD1},  {"Ograve", 0xD2},
    {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Otilde", 0xD5},  {"Ouml", 0xD6},
    {"times", 0xD7},    {"Oslash", 0xD8},   {"Ugrave", 0xD9},  {"Uacute", 0xDA},
    {"Ucirc", 0xDB},    {"Uuml", 0xDC},     {"Yacute", 0xDD},  {"THORN", 0xDE},
    {"szlig", 0xDF},    {"agrave", 0xE0},   {"aacute", 0xE1},  {"acirc", 0xE2},
    {"atilde", 0xE3},   {"auml", 0xE4},     {"aring", 0xE5},   {"aelig", 0xE6},
    {"ccedil", 0xE7},   {"egrave", 0xE8},   {"eacute", 0xE9},  {"ecirc", 0xEA},
    {"euml", 0xEB},     {"igrave", 0xEC},   {"iacute", 0xED},  {"icirc", 0xEE},
    {"iuml", 0xEF},     {"eth", 0xF0},      {"ntilde", 0xF1},  {"ograve", 0xF2},
    {"oacute", 0xF3},   {"ocirc", 0xF4},    {"otilde", 0xF5},  {"ouml", 0xF6},
    {"divide", 0xF7},   {"oslash", 0xF8},   {"ugrave", 0xF9},  {"uacute", 0xFA},
    {"ucirc", 0xFB},    {"uuml", 0xFC},     {"yacute", 0xFD},  {"thorn", 0xFE},
    {"yuml", 0xFF},     {"OElig", 0x152},   {"oelig", 0x153},  {"ensp", 0x2002},
    {"emsp", 0x2003},   {"thinsp", 0x2009}, {"zwnj", 0x200C},  {"zwj", 0x200D},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},  {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},
    {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},  {"harr", 0x2194},
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A decoded reference: white space stays white space, other control
// characters disappear, and what is no character at all becomes U+FFFD.
void AppendReferenced(std::string& out, char32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x20 && IsBlank(static_cast<char>(c))) c = ' ';
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return;
    AppendUtf8(out, c);
}

// A ticker line has one kind of blank: a no-break space becomes a plain one,
// and a soft hyphen, which only marks where a word may break, goes.
std::string PlainSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC2' && i + 1 < text.size()) {
            if (text[i + 1] == '\xA0') {
                out += ' ';
                ++i;
                continue;
            }
            if (text[i + 1] == '\xAD') {
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Reads a reference "&...;" at `at` (which holds "&"). Returns the length read
// and appends its character, or returns 0 when it is not a reference.
std::size_t DecodeReference(std::string_view text, std::size_t at, std::string& out) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const std::size_t digitsStart = i;
        std::uint32_t value = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit = -1;
            if (IsAsciiDigit(c)) {
                digit = c - '0';
            } else if (hex && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (hex && c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0) break;
            // Saturate: anything past the last code point is no character.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (i == digitsStart) return 0;
        if (i < text.size() && text[i] == ';') ++i;  // browsers forgive a missing ";"
        AppendReferenced(out, value);
        return i - at;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]))) ++i;
    if (i == nameStart || i >= text.size() || text[i] != ';') return 0;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    for (const NamedReference& r : kNamedReferences) {
        if (r.name == name) {
            AppendReferenced(out, r.code);
            return i + 1 - at;
        }
    }
    return 0;
}

std::string DecodeReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const std::size_t length = DecodeReference(text, i, out)) {
                i += length;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The position of the ">" that ends the tag whose name ends at `from`, or npos.
// A quote opens a value only right after "=", so a stray apostrophe in a
// broken tag cannot swallow the rest of the text.
std::size_t TagEnd(std::string_view html, std::size_t from) {
    char lastSignificant = 0;
    for (std::size_t i = from; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '>') return i;
        if ((c == '"' || c == '\'') && lastSignificant == '=') {
            const std::size_t close = html.find(c, i + 1);
            if (close == std::string_view::npos) return close;
            i = close;
            lastSignificant = c;
            continue;
        }
        if (!IsBlank(c)) lastSignificant = c;
    }
    return std::string_view::npos;
}

// Where the text after a script or style element's end tag begins, or npos.
std::size_t AfterEndTag(std::string_view html, std::size_t from, std::string_view name) {
    for (std::size_t at = html.find("</", from); at != std::string_view::npos;
         at = html.find("</", at + 2)) {
        const std::size_t afterName = at + 2 + name.size();
        if (afterName > html.size() || !EqualsNoCase(html.substr(at + 2, name.size()), name))
            continue;
        if (afterName < html.size() && IsAsciiLetter(html[afterName])) continue;  // "</scripts"
        const std::size_t end = TagEnd(html, afterName);
        return end == std::string_view::npos ? end : end + 1;
    }
    return std::string_view::npos;
}

// The fragment with its tags and comments taken out (a blank where a block
// element stood); references are still encoded.
std::string StripTags(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c != '<') {
            out += c;
            ++i;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t j = i + 1;
        const bool closing = j < html.size() && html[j] == '/';
        if (closing) ++j;
        const bool declaration = !closing && j < html.size() && (html[j] == '!' || html[j] == '?');
        if (j >= html.size() || !(IsAsciiLetter(html[j]) || declaration)) {
            out += c;  // "a < b" is text
            ++i;
            continue;
        }
        const std::size_t nameStart = declaration ? j + 1 : j;
        j = nameStart;
        while (j < html.size() && (IsAsciiLetter(html[j]) || IsAsciiDigit(html[j]))) ++j;
        const std::string name = LowerAscii(html.substr(nameStart, j - nameStart));
        const std::size_t end = TagEnd(html, j);
        if (end == std::string_view::npos) break;  // an unfinished tag shows nothing
        i = end + 1;
        if (declaration) continue;
        if (IsBlockElement(name)) out += ' ';
        if (!closing && IsHiddenElement(name) && html[end - 1] != '/') {
            i = AfterEndTag(html, i, name);
            if (i == std::string_view::npos) break;
        }
    }
    return out;
}

}  // namespace

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const char c : text) {
        if (IsBlank(c)) {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

std::string HtmlToText(std::string_view html) {
    return CollapseBlanks(PlainSpaces(DecodeReferences(StripTags(html))));
}

std::string XhtmlToText(const XmlNode& element) {
    struct Step {
        XmlNode node;
        bool leaving;  // after the node's children: a block element's closing blank
    };
    std::string out;
    // An explicit stack: the depth of the markup never depends on the call stack.
    std::vector<Step> pending{{element, false}};
    while (!pending.empty() && out.size() < XmlNode::kMaxTextBytes) {
        const Step step = pending.back();
        pending.pop_back();
        if (step.leaving) {
            out += ' ';
            continue;
        }
        if (!step.node.IsElement()) {
            // Text and CDATA; comments and instructions give nothing.
            out += step.node.Text(XmlNode::kMaxTextBytes - out.size());
            continue;
        }
        // Local name: the XHTML namespace may come with a prefix.
        const std::string qualified = step.node.Name();
        const std::size_t colon = qualified.find(':');
        const std::string name = LowerAscii(
            colon == std::string::npos ? qualified : std::string_view(qualified).substr(colon + 1));
        if (IsHiddenElement(name)) continue;
        const bool block = IsBlockElement(name);
        if (block) {
            out += ' ';
            pending.push_back({step.node, true});
        }
        const std::vector<XmlNode> children = step.node.ChildNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({*it, false});
    }
    return CollapseBlanks(PlainSpaces(out));
}
