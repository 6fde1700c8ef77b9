#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/RssSite.h"

// The rules of the favourites page's form, without the widgets: how the form
// becomes an RssSite and back, and when Add and Change may be pressed.
namespace SubscriptionForm {

// The colour of a new entry (red 104, green 104, blue 183).
inline constexpr std::uint32_t kNewTextColor = 0xB76868;
// "その他", the last category, is stored as 99 rather than its index.
inline constexpr int kOtherCategoryIndex = 17;
inline constexpr int kOtherCategory = 99;

// The category list and the search-site list, in the order their indexes
// are stored.
const std::vector<std::string>& Categories();
const std::vector<std::string>& SearchSites();

enum class Mode { kNone, kSite, kKeyword };

// What the form holds, as typed.
struct Fields {
    Mode mode = Mode::kNone;
    std::string name;     // the site name, or the keyword
    std::string address;  // used in site mode only
    int category = 0;     // index in Categories()
    int engine = 0;       // index in SearchSites()
    std::uint32_t textColor = kNewTextColor;
};

// The category a keyword entry's kind stores for a list index, and back.
int StoredCategory(int index);
int CategoryIndex(std::int32_t kind);
// 0 when the index names no search site.
int SearchSiteIndex(int engine);

Mode ModeOf(const RssSite& entry);
bool IsKeyword(const RssSite& entry);
// The form showing `entry`.
Fields FieldsOf(const RssSite& entry);

// A name as it may stand in the tree and in a path: cleaned for the registry
// line, and a "\" (which would start a folder in the path) made full-width.
std::string CleanName(std::string_view text);
// A feed address cleaned for the registry line, with "http://" put in front
// of one that is no web address, as the list itself would do.
std::string CleanAddress(std::string_view text);

// The folder part of a tree path: up to and including its last "\"; empty
// (the top level) when it has none.
std::string FolderOf(std::string_view path);

// The entry the form describes, placed in `folder` (a folder path ending in
// "\", or empty). Fields the form does not show come from `base`: a new
// entry for Add, the entry being changed for Change (whose feed date is
// dropped when the address changes). Nothing when the form is not complete:
// no mode, no name, or a site without an address.
std::optional<RssSite> BuildEntry(const Fields& form, std::string_view folder,
                                  const RssSite& base = RssSite());

struct Buttons {
    bool add = false;
    bool change = false;
};
// Add while no entry is being edited, Change while one is, each only when the
// form is complete for its mode and there is a list to write to.
Buttons ButtonStates(Mode mode, bool hasName, bool hasAddress, bool editing, bool hasList);

}  // namespace SubscriptionForm
