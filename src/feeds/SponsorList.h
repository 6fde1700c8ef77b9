#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/RssSite.h"

// The maker's list of sponsor feeds: a plain text document whose entries sit
// between a line that begins with "<pre>" and one that begins with "</pre>".
// Inside, empty lines and lines that begin with ";" are comments; every other
// line is "name<TAB>feed URL<TAB>hexadecimal text colour", where a tab between
// double quotes belongs to the field (the quotes stay) and further fields are
// ignored. Reading the document is apart from fetching it, so that any text
// can be tried without a network.

// The sites of the document's lines, in document order: name, path (the name
// followed by ".rssitem"), address and text colour, each taken only from a
// non-empty field (else the RssSite default). Entries without a name or a
// feed URL are left out. Addresses are as written: SiteList::Add puts
// "http://" in front where needed and keeps one entry per address.
std::vector<RssSite> ParseSponsorList(const std::vector<std::string>& lines);

// One line between the tags (a final carriage return already gone); nothing
// for a comment, an empty line or an entry without a name or a feed URL.
std::optional<RssSite> ParseSponsorEntry(std::string_view line);
