#pragma once

#include <string>
#include <string_view>

#include "feeds/XmlNode.h"

// Plain text of the markup that feeds put into their text fields, for a ticker
// line: no tags, character references decoded, every run of white space
// (no-break spaces included) one blank, no blanks at either end, no soft
// hyphens. Block elements (p, br, li, div, headings, table cells ...) separate
// words the way a browser shows them apart; the content of script and style
// elements and comments is dropped.

// An HTML fragment given as text ("<p>Fish &amp; chips</p>" -> "Fish & chips").
// Named references of the common entities and all numeric ones are decoded;
// unknown names stay as written; control characters they name are dropped.
std::string HtmlToText(std::string_view html);

// The text of an XHTML element and its descendants, already parsed by the XML
// reader (which decoded the character references).
std::string XhtmlToText(const XmlNode& element);

// Every run of blanks, tabs, line and form feeds as one blank; none at the ends.
std::string CollapseBlanks(std::string_view text);
