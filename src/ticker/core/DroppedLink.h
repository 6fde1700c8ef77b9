#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The link that a drop onto a window offers: an address and a site name,
// read from the dragged data without Qt. Both come out cleaned for the
// registry files (CleanEntryAddress, CleanEntryName), so nothing dropped can
// break a registry line.
//
// The first format that holds an address gives it:
//  - "text/x-moz-url": "address\ntitle", UTF-16 from browsers; the title is
//    the name;
//  - "text/uri-list": the first entry; no name;
//  - "text/plain": only a single http(s) address; no name.
// A local file's URL ("file:") gives a link only when it names an Internet
// shortcut: "*.url" (URL= in [InternetShortcut]; the name is the file name
// without ".url") or "*.desktop" (Type=Link with URL= and Name=). Any other
// file gives none: dropping a file is not dropping a link.
struct DroppedLink {
    // Drop effects, valued as the platform's (and Qt::DropAction).
    enum Effect : int { kNone = 0, kCopy = 1, kMove = 2, kLink = 4 };

    // What a drop of the link leads to.
    enum class Step {
        kNothing,  // no address: the drop is ignored without a word
        kFetch,    // an http(s) address: download it and see whether it is a feed
        kWarn,     // any other address cannot be a feed we fetch: warn at once
    };

    // The dragged data as fetched from the source; formats it lacks stay empty.
    struct DragData {
        std::optional<std::string> mozUrl;     // raw bytes
        std::optional<std::string> uriList;    // raw bytes
        std::optional<std::string> plainText;  // UTF-8
    };

    // Shortcut files above this size are not read.
    static constexpr std::size_t kMaxShortcutBytes = 64u << 10;

    std::string address;  // empty when the drop holds no link
    std::string name;     // may be empty

    // The effect granted for a proposed one: copy and link stay, anything
    // else (a move, a combination) is refused with kNone.
    static int GrantedEffect(int proposed);

    static DroppedLink FromDragData(const DragData& data);
    // A shortcut file on disk; nothing unless it is a regular file within
    // kMaxShortcutBytes whose name ends in ".url" or ".desktop".
    static DroppedLink FromShortcutFile(const std::string& path);
    // A shortcut's contents; `fileName` (without folder) decides its kind.
    static DroppedLink FromShortcut(std::string_view fileName, std::string_view contents);

    Step NextStep() const;
};
