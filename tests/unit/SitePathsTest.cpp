/*
 * Tests SitePaths, the helpers that build and split backslash-separated item paths, rewrite,
 * remove and renumber SiteList entries by path, and move a folder's directory on disk. Path
 * rewrites must match whole leading components only and must keep the list's path index in step;
 * each case checks this with FindByPath. Most list tests start from Sample. There folder BA has no
 * entry of its own and ends with the same letter as A, so a match not anchored at the start of a
 * path would show.
 */
#include "storage/SitePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "storage/SiteList.h"

namespace {

using SitePaths::DiskMove;
using SitePaths::ItemKind;

// Only feed sites get an address, built from the name, so feed sites with different names never
// collide under the address rule. Folders and keywords get an empty address.
RssSite Entry(std::int32_t kind, const std::string& name, const std::string& path,
              std::int32_t order = 0) {
    RssSite site;
    site.kind = kind;
    site.name = name;
    site.address = kind == RssSite::kFeedSite ? "http://example.com/" + name : "";
    site.path = path;
    site.order = order;
    return site;
}

// A list of folder A with a site and a keyword in its subfolder D, a site in
// folder BA, and a top-level site.
SiteList Sample() {
    SiteList list;
    for (const RssSite& site : {
             Entry(RssSite::kFolder, "A", "A\\"),
             Entry(RssSite::kFeedSite, "x", "A\\x.rssitem"),
             Entry(RssSite::kFolder, "D", "A\\D\\"),
             Entry(RssSite::kKeyword, "y", "A\\D\\y.keyword"),
             Entry(RssSite::kFeedSite, "z", "BA\\z.rssitem"),
             Entry(RssSite::kFeedSite, "top", "top.rssitem"),
         })
        list.Add(site);
    return list;
}

// Paths in list order, so a comparison also checks that rewrites kept each entry's position.
std::vector<std::string> Paths(const SiteList& list) {
    std::vector<std::string> paths;
    for (const RssSite& site : list.entries()) paths.push_back(site.path);
    return paths;
}

TEST(SitePaths, ItemPathsAndPlaces) {
    struct Case {
        std::vector<std::string> folders;
        const char* text;
        ItemKind kind;
        const char* want;
    } cases[] = {
        {{}, "Foo", ItemKind::kSite, "Foo.rssitem"},
        {{"News"}, "Foo", ItemKind::kSite, "News\\Foo.rssitem"},
        {{"News", "Sub"}, "kw", ItemKind::kKeyword, "News\\Sub\\kw.keyword"},
        {{"News"}, "Sub", ItemKind::kFolder, "News\\Sub\\"},
        {{}, "News", ItemKind::kFolder, "News\\"},
        {{}, "\\Lead", ItemKind::kFolder, "Lead\\"},
        {{"A"}, "a.b", ItemKind::kSite, "A\\a.b.rssitem"},
    };
    for (const Case& c : cases) {
        // ItemPath joins the folders with backslashes and then adds ".rssitem" for a site,
        // ".keyword" for a keyword, or a closing backslash for a folder. A leading backslash in
        // the text is dropped, and a dot inside the text is kept.
        const std::string path = SitePaths::ItemPath(c.folders, c.text, c.kind);
        EXPECT_EQ(path, c.want) << c.text;
        // Splitting the path gives back the place it was made from.
        const SitePaths::Place place = SitePaths::SplitPath(path, c.kind == ItemKind::kFolder);
        std::vector<std::string> folders = c.folders;
        std::string text = c.text[0] == '\\' ? c.text + 1 : c.text;
        if (c.kind == ItemKind::kFolder) {
            folders.push_back(text);
            text.clear();
        }
        EXPECT_EQ(place.folders, folders) << c.want;
        EXPECT_EQ(place.leaf, text) << c.want;
    }
    // A folder entry written without its closing "\" still names the folder.
    EXPECT_EQ(SitePaths::SplitPath("A\\B", true).folders, (std::vector<std::string>{"A", "B"}));
    // A leaf without an extension keeps its whole text.
    EXPECT_EQ(SitePaths::SplitPath("noext", false).leaf, "noext");
}

TEST(SitePaths, UniqueFolderNames) {
    const std::string base = "新しいフォルダ";
    struct Case {
        std::vector<std::string> siblings;
        std::string want;
    } cases[] = {
        {{}, base},
        {{"x"}, base},
        {{base}, base + " (2)"},
        {{base, base + " (2)"}, base + " (3)"},
        {{base + " (2)"}, base},
        {{base, base + " (3)"}, base + " (2)"},
    };
    // The base name is used unless a sibling has it; otherwise the lowest free " (n)" counting
    // from 2. With the base and " (3)" taken the result is " (2)", and " (2)" alone does not block
    // the base.
    for (const Case& c : cases) EXPECT_EQ(SitePaths::UniqueFolderName(c.siblings), c.want);

    // Three made one after another at one level.
    std::vector<std::string> level;
    // Feeding each result back in as a sibling gives successive numbers.
    for (int i = 0; i < 3; ++i) level.push_back(SitePaths::UniqueFolderName(level));
    EXPECT_EQ(level, (std::vector<std::string>{base, base + " (2)", base + " (3)"}));
}

TEST(SitePaths, FolderImages) {
    struct Case {
        int color;
        int imageCount;
        int want;
    } cases[] = {
        {-1, 10, 2}, {0, 10, 3}, {6, 10, 9}, {7, 10, 2}, {0, 3, 2}, {0, 0, 2}, {-5, 10, 2},
    };
    // Each case fits the rule: image colour + 3 when that is below imageCount, otherwise image 2.
    // Colour 6 of 10 gives 9; colour 7 of 10, colour 0 of 3, colour 0 of 0 and negative colours
    // give 2.
    for (const Case& c : cases)
        EXPECT_EQ(SitePaths::FolderImage(c.color, c.imageCount), c.want)
            << c.color << " of " << c.imageCount;
}

TEST(SitePaths, RenamesAndMovesRewriteOnlyTheLeadingPath) {
    struct Case {
        const char* what;
        std::vector<RssSite> entries;
        const char* from;
        const char* to;
        std::vector<std::string> want;
    } cases[] = {
        {"rename A to B",
         {Entry(1, "A", "A\\"), Entry(0, "x", "A\\x.rssitem"), Entry(2, "y", "A\\D\\y.keyword"),
          Entry(0, "z", "BA\\z.rssitem")},
         "A\\",
         "B\\",
         {"B\\", "B\\x.rssitem", "B\\D\\y.keyword", "BA\\z.rssitem"}},
        {"a folder inside a folder of the same name",
         {Entry(0, "x", "A\\A\\x.rssitem"), Entry(1, "A", "A\\A\\")},
         "A\\",
         "B\\",
         {"B\\A\\x.rssitem", "B\\A\\"}},
        {"the inner one renamed",
         {Entry(0, "x", "A\\A\\x.rssitem")},
         "A\\A\\",
         "A\\C\\",
         {"A\\C\\x.rssitem"}},
        {"a folder moved into another",
         {Entry(0, "x", "A\\x.rssitem"), Entry(0, "w", "Ax.rssitem")},
         "A\\",
         "N\\A\\",
         {"N\\A\\x.rssitem", "Ax.rssitem"}},
        {"a leaf moves alone",
         {Entry(0, "x", "x.rssitem"), Entry(0, "x2", "x.rssitem2.rssitem")},
         "x.rssitem",
         "N\\x.rssitem",
         {"N\\x.rssitem", "x.rssitem2.rssitem"}},
    };
    for (const Case& c : cases) {
        SiteList list;
        for (const RssSite& site : c.entries) list.Add(site);
        // The "from" text is replaced only at the start of a path. For a folder it must end at a
        // backslash, so "BA\z" and "Ax.rssitem" stay, and in "A\A\" only the first component
        // changes. A leaf path moves only on a whole match, so "x.rssitem2.rssitem" stays.
        SitePaths::MovePaths(list, c.from, c.to);
        EXPECT_EQ(Paths(list), c.want) << c.what;
        // The path index must follow the rewritten paths.
        for (const std::string& path : c.want) EXPECT_GE(list.FindByPath(path), 0) << c.what;
    }

    // A rename also gives the folder's own entry its new name.
    SiteList list = Sample();
    // Returns the number of rewritten entries, here A, x, D and y. The folder's own entry takes
    // the new name, while subfolder D keeps its own.
    EXPECT_EQ(SitePaths::RenameFolder(list, "A\\", "B\\", "B"), 4);
    EXPECT_EQ(list.GetAt(list.FindByPath("B\\")).name, "B");
    EXPECT_EQ(list.GetAt(list.FindByPath("B\\D\\")).name, "D");
}

TEST(SitePaths, Removal) {
    struct Case {
        const char* what;
        std::function<int(SiteList&)> act;
        int wantCount;
        std::vector<std::string> want;
    } cases[] = {
        {"folder A",
         [](SiteList& l) { return SitePaths::RemoveFolder(l, "A\\"); },
         4,
         {"BA\\z.rssitem", "top.rssitem"}},
        {"subfolder",
         [](SiteList& l) { return SitePaths::RemoveFolder(l, "A\\D\\"); },
         2,
         {"A\\", "A\\x.rssitem", "BA\\z.rssitem", "top.rssitem"}},
        {"no prefix",
         [](SiteList& l) { return SitePaths::RemoveFolder(l, ""); },
         0,
         {"A\\", "A\\x.rssitem", "A\\D\\", "A\\D\\y.keyword", "BA\\z.rssitem", "top.rssitem"}},
        {"one path",
         [](SiteList& l) { return int(SitePaths::RemoveByPath(l, "A\\")); },
         1,
         {"A\\x.rssitem", "A\\D\\", "A\\D\\y.keyword", "BA\\z.rssitem", "top.rssitem"}},
        {"unknown path",
         [](SiteList& l) { return int(SitePaths::RemoveByPath(l, "Q\\")); },
         0,
         {"A\\", "A\\x.rssitem", "A\\D\\", "A\\D\\y.keyword", "BA\\z.rssitem", "top.rssitem"}},
        {"folder entry kept once",
         [](SiteList& l) {
             return int(SitePaths::EnsureFolderEntry(l, "A", "A\\")) +
                    int(SitePaths::EnsureFolderEntry(l, "BA", "BA\\"));
         },
         1,
         {"A\\", "A\\x.rssitem", "A\\D\\", "A\\D\\y.keyword", "BA\\z.rssitem", "top.rssitem",
          "BA\\"}},
    };
    for (const Case& c : cases) {
        SiteList list = Sample();
        // RemoveFolder drops every entry under the prefix, the folder's own entry included, and
        // returns how many: 4 for A\, 2 for A\D\, and none for an empty prefix. RemoveByPath
        // removes only the one exact path and leaves A's children.
        EXPECT_EQ(c.act(list), c.wantCount) << c.what;
        EXPECT_EQ(Paths(list), c.want) << c.what;
    }
}

TEST(SitePaths, RenumberFollowsTheGivenOrder) {
    SiteList list = Sample();
    // A folder's contents before the folder; "Q\" has no entry and no number.
    const std::vector<std::string> walk = {
        "top.rssitem", "Q\\", "BA\\z.rssitem", "A\\D\\y.keyword", "A\\D\\", "A\\x.rssitem", "A\\"};
    EXPECT_EQ(SitePaths::Renumber(list, walk), 6);
    // Sorting by the new orders puts the list in walk order.
    list.SortByOrder();
    EXPECT_EQ(Paths(list),
              (std::vector<std::string>{"top.rssitem", "BA\\z.rssitem", "A\\D\\y.keyword", "A\\D\\",
                                        "A\\x.rssitem", "A\\"}));
    EXPECT_EQ(list.GetAt(5).order, 5);
}

TEST(SitePaths, FolderMovesOnDisk) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        std::vector<std::string> setUp;  // folders made first; "f:" a file
        DiskMove want;
        const char* mustExist;  // afterwards, relative to the base folder
    } cases[] = {
        {"moved", "A\\", "B\\", {"A", "A/inner"}, DiskMove::kMoved, "B/inner"},
        {"nested moved", "P\\A\\", "P\\B\\", {"P", "P/A"}, DiskMove::kMoved, "P/B"},
        {"no source", "A\\", "B\\", {}, DiskMove::kNothing, ""},
        {"source is a file", "A\\", "B\\", {"f:A"}, DiskMove::kNothing, "A"},
        {"target exists", "A\\", "B\\", {"A", "B"}, DiskMove::kFailed, "A"},
        {"target is an empty folder",
         "A\\",
         "B\\",
         {"A", "A/keep", "B"},
         DiskMove::kFailed,
         "A/keep"},
        {"parent name", "A\\", "..\\", {"A"}, DiskMove::kNothing, "A"},
        {"dot name", ".\\", "B\\", {}, DiskMove::kNothing, ""},
        {"slash in a name", "A\\", "x/y\\", {"A", "x"}, DiskMove::kNothing, "A"},
        {"empty component", "A\\", "\\B\\", {"A"}, DiskMove::kNothing, "A"},
        {"same name", "A\\", "A\\", {"A"}, DiskMove::kNothing, "A"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        for (const std::string& made : c.setUp) {
            // A "f:" prefix means a file is made instead of a folder.
            if (made.rfind("f:", 0) == 0) {
                folder.Write(made.substr(2), "file");
            } else {
                fs::create_directory(folder / made);
            }
        }
        std::string error;
        // The result is kMoved only when the source directory exists and the target does not. A
        // missing source, a file as the source, or a target named "..", holding a slash, an empty
        // component or the source's own name gives kNothing with nothing touched. An existing
        // target, even an empty one, gives kFailed.
        EXPECT_EQ(SitePaths::MoveFolderOnDisk(folder.path(), c.from, c.to, error), c.want)
            << c.what;
        // The error text is filled exactly when the result is kFailed.
        EXPECT_EQ(error.empty(), c.want != DiskMove::kFailed) << c.what << ": " << error;
        // For a failure, the source must still be in place.
        if (*c.mustExist) {
            EXPECT_TRUE(fs::exists(folder / c.mustExist)) << c.what;
        }
    }

    // Without a base folder nothing on disk is touched, not even in the
    // current folder.
    TestFolder folder;
    fs::create_directory(folder / "A");
    const fs::path previous = fs::current_path();
    // A relative "A" would be found in the current folder, so the test moves there to show that an
    // empty base resolves nothing. The expectation is non-fatal, so the previous folder is always
    // restored.
    fs::current_path(folder.path());
    std::string error;
    EXPECT_EQ(SitePaths::MoveFolderOnDisk("", "A\\", "B\\", error), DiskMove::kNothing);
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(folder / "A"));
}

}  // namespace
