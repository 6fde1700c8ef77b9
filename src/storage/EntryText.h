#pragma once

#include <string>
#include <string_view>

// Text that becomes a field of a registry line, from wherever it comes (typed,
// imported from OPML, dropped, taken from a search page or the site list).
// The line format has no escaping, so what would break it is replaced:
// tab, CR and LF by a blank, and in names and paths a double quote (which
// the reader takes for field quoting and which would swallow the rest of the
// line) by the full-width "＂". Files written elsewhere are read as they are.

// A name or a tree path.
std::string CleanEntryName(std::string_view text);
// A feed address: a double quote is percent-encoded instead, so the address
// still leads to the same place.
std::string CleanEntryAddress(std::string_view text);
