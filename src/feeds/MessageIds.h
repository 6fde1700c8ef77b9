#pragma once

#include <cstdint>

// Every message the parts of the program exchange. Workers post theirs to the
// ticker window; the Qt side delivers them as events of the same type.
namespace MessageIds {

inline constexpr std::uint32_t kUpdateDone = 3124;            // 0x0C34, update passes
inline constexpr std::uint32_t kSponsorListDone = 6026;       // 0x178A, sponsor list fetch
inline constexpr std::uint32_t kWorkerStart = 0x8001;         // a worker thread began
inline constexpr std::uint32_t kWorkerDone = 0x8002;          // default done message
inline constexpr std::uint32_t kWorkerPass = 0x8003;          // before each pass
inline constexpr std::uint32_t kTickerNextHeadline = 0x13A0;  // scroller wants a headline
inline constexpr std::uint32_t kTickerOpenItem = 0x13A1;      // open an item's link
inline constexpr std::uint32_t kTickerShowList = 0x13A2;      // open the drop-down list
inline constexpr std::uint32_t kTickerListClosed = 0x13A3;    // the drop-down list closed
inline constexpr std::uint32_t kTickerNextInfo = 0x1789;      // scroller wants an info entry
inline constexpr std::uint32_t kSiteDropped = 4028;           // 0x0FBC, a URL was dropped

// Sent from a child to its parent; the Qt side makes them signals of the same
// names (SiteTreeCtrl, CColourPickerXP).
inline constexpr std::uint32_t kTreeEditSite = 4025;              // edit this entry
inline constexpr std::uint32_t kTreeEntryDeleted = 4026;          // an entry was deleted
inline constexpr std::uint32_t kTreeClearForm = 4027;             // double click on no item
inline constexpr std::uint32_t kColourSelectionChanged = 2025;    // highlight moved / new colour
inline constexpr std::uint32_t kColourDropDown = 2026;            // palette opened
inline constexpr std::uint32_t kColourCloseUp = 2027;             // palette closed
inline constexpr std::uint32_t kColourSelectionEndOk = 2028;      // a colour was chosen
inline constexpr std::uint32_t kColourSelectionEndCancel = 2029;  // the choice was cancelled

}  // namespace MessageIds
