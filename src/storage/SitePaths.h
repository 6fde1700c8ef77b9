#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "RssSite.h"

class SiteList;

// The rules by which the favourites tree and its list stay in step. The tree
// keeps no data of its own: an entry's place is its path, folder names joined
// by "\" ("News\Foo.rssitem", "News\Sub\"), so every change made in the tree
// is a rewrite of paths in the list.
namespace SitePaths {

inline constexpr char kSeparator = '\\';
inline constexpr std::string_view kSiteExtension = ".rssitem";
inline constexpr std::string_view kKeywordExtension = ".keyword";
inline constexpr std::string_view kNewFolderName = "新しいフォルダ";

enum class ItemKind { kKeyword, kSite, kFolder };

// The path of a tree item with the text `text`, below the folders `folders`
// (from the top down). A folder ends in "\", a site in ".rssitem", a keyword
// subscription in ".keyword"; a text starting with "\" loses that character.
std::string ItemPath(const std::vector<std::string>& folders, std::string_view text, ItemKind kind);

// Where an entry of the list goes in the tree.
struct Place {
    std::vector<std::string> folders;  // folder names from the top down
    std::string leaf;                  // text of a site or keyword item; empty for a folder
};
// A folder entry's own name is the last of `folders` (a folder path without
// the closing "\" still names a folder); a leaf's text is its last path
// component without the extension.
Place SplitPath(std::string_view path, bool isFolder);

// The name of a folder created among the items `siblings`: "新しいフォルダ",
// or the first of "新しいフォルダ (2)", "(3)" … that no sibling carries.
std::string UniqueFolderName(const std::vector<std::string>& siblings);

// The image of a folder: colour + 3 when the image list has that image,
// otherwise the default folder image 2.
int FolderImage(int folderColor, int imageCount);

inline bool IsFolderPath(std::string_view path) {
    return !path.empty() && path.back() == kSeparator;
}
inline bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
// `path` with its leading `from` replaced by `to`; unchanged when it does not
// start with `from`. Only the front is touched, so "A\A\x" renamed from "A\"
// keeps its inner "A".
std::string ReplacePrefix(std::string_view path, std::string_view from, std::string_view to);

// A folder entry as the tree makes one.
RssSite FolderEntry(std::string name, std::string path, int folderColor = -1);

// Moves what the tree item at `from` stood for to `to`: for a folder (a path
// ending in "\") every entry whose path starts with it, for a leaf the entry
// with exactly that path. The number of entries changed.
int MovePaths(SiteList& list, std::string_view from, std::string_view to);
// A folder's new name: its entries move as with MovePaths, and the folder's
// own entry takes the name `newName`.
int RenameFolder(SiteList& list, std::string_view oldPath, std::string_view newPath,
                 std::string_view newName);

// Removes the first entry with this path; false when there is none.
bool RemoveByPath(SiteList& list, std::string_view path);
// Removes every entry whose path starts with the folder path, the last one
// first. The number removed.
int RemoveFolder(SiteList& list, std::string_view folderPath);
// Adds a folder entry for the path unless the list has an entry for it.
bool EnsureFolderEntry(SiteList& list, std::string_view name, std::string_view path);
// Numbers the entries of `paths` 0, 1, … in that order (the first entry with
// each path; paths without an entry take no number). The count numbered.
int Renumber(SiteList& list, const std::vector<std::string>& paths);

// True when every folder name of the tree path is one the file system would
// take as a plain name below a folder: not empty, not "." or "..", no "/" and
// no NUL.
bool IsPlainFolderPath(std::string_view path);

enum class DiskMove { kNothing, kMoved, kFailed };
// Renames the folder `oldPath` below `baseFolder` (which ends in "/") to
// `newPath` when such a directory exists. Nothing happens without a base
// folder, with equal paths, with a path that is not plain or when the source
// is no directory; a target that exists, or a rename that fails, gives
// kFailed with the reason in `error`.
DiskMove MoveFolderOnDisk(const std::string& baseFolder, std::string_view oldPath,
                          std::string_view newPath, std::string& error);

}  // namespace SitePaths
