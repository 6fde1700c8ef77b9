/*
 * Applies tree edits to a SiteList by rewriting entry paths, and splits tree paths into the
 * folders and text the tree shows. A closing "\" marks a folder, so a prefix test with a folder
 * path selects the folder and everything below it. MovePaths and RenameFolder share Rewrite, which
 * reads each entry with GetAt and stores it with SetAt, so the list rebuilds its indexes.
 * MoveFolderOnDisk maps the same tree path to a directory below the base folder and renames it.
 */
#include "SitePaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SiteList.h"

namespace SitePaths {

namespace {

// The folder names of a tree path; one closing "\" ends the path, it does
// not start another name.
std::vector<std::string> FolderNames(std::string_view path) {
    // For example, "News\Sub\" gives {"News", "Sub"}, and an empty path gives one empty name.
    if (IsFolderPath(path)) path.remove_suffix(1);
    std::vector<std::string> names;
    for (;;) {
        const std::size_t cut = path.find(kSeparator);
        names.emplace_back(path.substr(0, cut));
        if (cut == std::string_view::npos) return names;
        path.remove_prefix(cut + 1);
    }
}

std::string NativePath(const std::string& baseFolder, std::string_view treePath) {
    std::string native = baseFolder;
    // A base folder of "/base" gets its slash here, so "News\Sub\" becomes "/base/News/Sub".
    if (native.back() != '/') native += '/';
    const std::vector<std::string> names = FolderNames(treePath);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) native += '/';
        native += names[i];
    }
    return native;
}

int Rewrite(SiteList& list, std::string_view from, std::string_view to,
            const std::string* folderName) {
    // With a new name (from RenameFolder), equal paths still run, so the folder's own entry is
    // renamed.
    if (from == to && !folderName) return 0;
    int changed = 0;
    if (!IsFolderPath(from)) {
        const int index = list.FindByPath(from);
        if (index < 0) return 0;
        RssSite site = list.GetAt(index);
        site.path = std::string(to);
        // SetAt sees the changed path and rebuilds the list's indexes.
        list.SetAt(index, site);
        return 1;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        RssSite site = list.GetAt(i);
        if (!StartsWith(site.path, from)) continue;
        // Only the folder's own entry takes the new name; entries below it keep theirs.
        if (folderName && site.IsFolder() && site.path == from) site.name = *folderName;
        site.path = ReplacePrefix(site.path, from, to);
        // SetAt keeps positions, so the loop index stays valid while paths change.
        list.SetAt(i, site);
        ++changed;
    }
    return changed;
}

}  // namespace

std::string ItemPath(const std::vector<std::string>& folders, std::string_view text,
                     ItemKind kind) {
    std::string path;
    // For example, folders {"News", "Sub"}, text "Foo" and kSite give "News\Sub\Foo.rssitem".
    for (const std::string& folder : folders) (path += folder) += kSeparator;
    if (!text.empty() && text.front() == kSeparator) text.remove_prefix(1);
    path += text;
    switch (kind) {
        case ItemKind::kFolder:
            path += kSeparator;
            break;
        case ItemKind::kSite:
            path += kSiteExtension;
            break;
        case ItemKind::kKeyword:
            path += kKeywordExtension;
            break;
    }
    return path;
}

Place SplitPath(std::string_view path, bool isFolder) {
    Place place;
    place.folders = FolderNames(path);
    if (!isFolder) {
        // FolderNames returns at least one name, so back() has an element here.
        std::string leaf = std::move(place.folders.back());
        place.folders.pop_back();
        // rfind cuts at the last dot only: "a.b.rssitem" gives the leaf "a.b".
        const std::size_t dot = leaf.rfind('.');
        if (dot != std::string::npos) leaf.erase(dot);
        place.leaf = std::move(leaf);
    }
    return place;
}

std::string UniqueFolderName(const std::vector<std::string>& siblings) {
    const auto taken = [&](const std::string& name) {
        return std::find(siblings.begin(), siblings.end(), name) != siblings.end();
    };
    std::string name(kNewFolderName);
    for (int n = 2; taken(name); ++n)
        name = std::string(kNewFolderName) + " (" + std::to_string(n) + ")";
    return name;
}

int FolderImage(int folderColor, int imageCount) {
    // With 10 images, colours 0 to 6 map to images 3 to 9, while 7 or -1 fall back to 2.
    return folderColor >= 0 && folderColor < imageCount - 3 ? folderColor + 3 : 2;
}

std::string ReplacePrefix(std::string_view path, std::string_view from, std::string_view to) {
    if (!StartsWith(path, from)) return std::string(path);
    std::string result(to);
    result += path.substr(from.size());
    return result;
}

RssSite FolderEntry(std::string name, std::string path, int folderColor) {
    RssSite site;
    site.kind = RssSite::kFolder;
    site.name = std::move(name);
    site.path = std::move(path);
    site.folderColor = folderColor;
    return site;
}

int MovePaths(SiteList& list, std::string_view from, std::string_view to) {
    return Rewrite(list, from, to, nullptr);
}

int RenameFolder(SiteList& list, std::string_view oldPath, std::string_view newPath,
                 std::string_view newName) {
    const std::string name(newName);
    return Rewrite(list, oldPath, newPath, &name);
}

bool RemoveByPath(SiteList& list, std::string_view path) {
    const int index = list.FindByPath(path);
    if (index < 0) return false;
    list.RemoveAt(index);
    return true;
}

int RemoveFolder(SiteList& list, std::string_view folderPath) {
    // An empty prefix would match every entry.
    if (folderPath.empty()) return 0;
    int removed = 0;
    // Walking from the end keeps the positions still to be visited unchanged as RemoveAt shifts
    // later entries up.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        if (!StartsWith(list.GetAt(i).path, folderPath)) continue;
        list.RemoveAt(i);
        ++removed;
    }
    return removed;
}

bool EnsureFolderEntry(SiteList& list, std::string_view name, std::string_view path) {
    if (list.FindByPath(path) >= 0) return false;
    const int before = list.GetCount();
    list.Add(FolderEntry(std::string(name), std::string(path)));
    // Add can still refuse the entry (an empty name, or a name some entry has as its path), so the
    // count shows whether it went in.
    return list.GetCount() > before;
}

int Renumber(SiteList& list, const std::vector<std::string>& paths) {
    int order = 0;
    for (const std::string& path : paths) {
        const int index = list.FindByPath(path);
        if (index < 0) continue;
        RssSite site = list.GetAt(index);
        // Only paths that are found take a number: for "A\", an unknown path and "B.rssitem", the
        // entries get 0 and 1 and the result is 2.
        site.order = order++;
        list.SetAt(index, site);
    }
    return order;
}

bool IsPlainFolderPath(std::string_view path) {
    if (path.empty()) return false;
    for (const std::string& name : FolderNames(path)) {
        // The explicit length 2 keeps the NUL in the set; a view built from the plain literal
        // would stop at the NUL.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            return false;
    }
    return true;
}

DiskMove MoveFolderOnDisk(const std::string& baseFolder, std::string_view oldPath,
                          std::string_view newPath, std::string& error) {
    error.clear();
    if (baseFolder.empty() || oldPath == newPath) return DiskMove::kNothing;
    if (!IsPlainFolderPath(oldPath) || !IsPlainFolderPath(newPath)) return DiskMove::kNothing;
    const std::string source = NativePath(baseFolder, oldPath);
    const std::string target = NativePath(baseFolder, newPath);
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a directory is not moved.
    if (::lstat(source.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DiskMove::kNothing;
    // rename() would silently replace an empty directory at the target.
    if (::lstat(target.c_str(), &info) == 0) {
        error = target + ": " + std::strerror(EEXIST);
        return DiskMove::kFailed;
    }
    // errno still holds the result of the failed lstat on the target. Only ENOENT, no such entry,
    // goes on to rename; any other failure is reported with its own reason.
    if (errno != ENOENT || std::rename(source.c_str(), target.c_str()) != 0) {
        error = target + ": " + std::strerror(errno);
        return DiskMove::kFailed;
    }
    return DiskMove::kMoved;
}

}  // namespace SitePaths
