/*
 * Checks how DroppedLink turns something dropped by the user into a feed address and a display
 * name. It covers three routes: raw drag formats through FromDragData, shortcut file contents
 * through FromShortcut, and shortcut files on disk named by file URIs in a uri-list. The helpers
 * in the anonymous namespace build DragData carrying a single format, so each case exercises one
 * source unless it sets a second field by hand. NextStep then judges every parsed link and decides
 * between fetching it, warning about it and doing nothing.
 */
#include "ticker/core/DroppedLink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TestFolder.h"
#include "storage/TextCodec.h"

namespace {

using Step = DroppedLink::Step;

// Re-encodes UTF-8 test text as UTF-16 little-endian through TextCodec, the encoding the moz-url
// cases feed in.
std::string Utf16Le(const std::string& utf8) {
    return TextCodec::Convert(utf8, "UTF-8", "UTF-16LE");
}

// "UTF-16LE" with a terminating zero, as browsers hand it over.
std::string MozUrl(const std::string& utf8) {
    // Two zero bytes make exactly one UTF-16 code unit, so the text ends in one whole terminating
    // character rather than half of one.
    return Utf16Le(utf8) + std::string(2, '\0');
}

// Each builder fills exactly one of the three DragData fields and leaves the others default. Cases
// that need two formats at once add the second by hand.
DroppedLink::DragData MozData(std::string bytes) {
    DroppedLink::DragData data;
    data.mozUrl = std::move(bytes);
    return data;
}
DroppedLink::DragData UriData(std::string bytes) {
    DroppedLink::DragData data;
    data.uriList = std::move(bytes);
    return data;
}
DroppedLink::DragData PlainData(std::string text) {
    DroppedLink::DragData data;
    data.plainText = std::move(text);
    return data;
}

}  // namespace

// Only the exact values 1 and 4 come back unchanged. Zero, 2, combinations such as 1|4 and a value
// with high bits set like 0x8002 all give 0. The streamed proposed value names the failing pair.
TEST(DroppedLinkTest, OnlyCopyAndLinkAreGranted) {
    for (const auto& [proposed, want] :
         {std::pair{0, 0}, {1, 1}, {2, 0}, {4, 4}, {1 | 2, 0}, {1 | 4, 0}, {0x8002, 0}})
        EXPECT_EQ(DroppedLink::GrantedEffect(proposed), want) << proposed;
}

TEST(DroppedLinkTest, ReadsAddressAndNameFromTheDragFormats) {
    struct Case {
        const char* what;
        DroppedLink::DragData data;
        std::string address;
        std::string name;
        Step step;
    };
    // The moz-url here has an empty address line followed by a title, so the reader has to fall
    // back to uriList. The title must not be carried over to that other address, which is why the
    // expected name is empty.
    DroppedLink::DragData mozAndUri = MozData(MozUrl("\nTitle without address"));
    mozAndUri.uriList = "http://u.example/rss\r\n";
    // Both moz-url and plain text are set, and the expected result takes moz-url's address and
    // name, so moz-url outranks plain text.
    DroppedLink::DragData mozBeforePlain = MozData(MozUrl("http://m.example/rss\nM"));
    mozBeforePlain.plainText = "http://p.example/rss";
    // The rows pin several rules. Only the first link of several is used, and LF and CR LF both
    // end a line. In uri-list, lines starting with # and blank lines are skipped. Plain text
    // counts only when it is an address alone apart from surrounding blanks. A tab in the name
    // becomes a space, and double quotes are percent-encoded in the address but replaced by
    // another character sequence in the name. A script link warns when it comes from moz-url but
    // gives nothing from plain text. File URLs never give a link from any format.
    const Case cases[] = {
        {"moz-url in UTF-16", MozData(MozUrl("http://a.example/rss\r\nサイトの名前")),
         "http://a.example/rss", "サイトの名前", Step::kFetch},
        {"moz-url with a big-endian mark",
         MozData("\xFE\xFF" + TextCodec::Convert("https://a.example/\nA", "UTF-8", "UTF-16BE")),
         "https://a.example/", "A", Step::kFetch},
        {"moz-url in UTF-8", MozData("http://a.example/rss\nA"), "http://a.example/rss", "A",
         Step::kFetch},
        {"moz-url without title", MozData(MozUrl("http://a.example/rss")), "http://a.example/rss",
         "", Step::kFetch},
        {"moz-url with two links",
         MozData(MozUrl("http://a.example/1\nOne\nhttp://a.example/2\nTwo")), "http://a.example/1",
         "One", Step::kFetch},
        {"moz-url before plain text", mozBeforePlain, "http://m.example/rss", "M", Step::kFetch},
        {"empty moz-url: uri-list, without its title", mozAndUri, "http://u.example/rss", "",
         Step::kFetch},
        {"uri-list: first entry after comments",
         UriData("# from a browser\r\n\r\nhttp://b.example/rss\r\nhttp://c.example/rss\r\n"),
         "http://b.example/rss", "", Step::kFetch},
        {"plain web address", PlainData("  https://c.example/feed\n"), "https://c.example/feed", "",
         Step::kFetch},
        {"tab and quotes cleaned", MozData(MozUrl("http://a.example/?q=\"x\"\nA\tB \"C\"")),
         "http://a.example/?q=%22x%22",
         "A B \xEF\xBC\x82"
         "C\xEF\xBC\x82",
         Step::kFetch},
        // Links that cannot be feeds we fetch: warned about, never fetched.
        {"script link", MozData(MozUrl("javascript:alert(1)\nBookmarklet")), "javascript:alert(1)",
         "Bookmarklet", Step::kWarn},
        {"ftp link", UriData("ftp://f.example/rss\r\n"), "ftp://f.example/rss", "", Step::kWarn},
        // Text and files are no links.
        {"plain text with more than an address", PlainData("see https://c.example/feed"), "", "",
         Step::kNothing},
        {"plain path", PlainData("/etc/passwd"), "", "", Step::kNothing},
        {"plain file URL", PlainData("file:///etc/passwd"), "", "", Step::kNothing},
        {"plain script", PlainData("javascript:alert(1)"), "", "", Step::kNothing},
        {"plain words", PlainData("RSS"), "", "", Step::kNothing},
        {"uri-list file", UriData("file:///etc/passwd\r\n"), "", "", Step::kNothing},
        {"moz-url file", MozData(MozUrl("file:///etc/passwd\npasswd")), "", "", Step::kNothing},
        {"shortcut on another host", UriData("file://server/share/News.url\r\n"), "", "",
         Step::kNothing},
        {"nothing usable", DroppedLink::DragData{}, "", "", Step::kNothing},
        {"comments only", UriData("# nothing\r\n"), "", "", Step::kNothing},
    };
    // The same three checks run on every row, and c.what names the row in any failure message.
    for (const Case& c : cases) {
        const DroppedLink link = DroppedLink::FromDragData(c.data);
        EXPECT_EQ(link.address, c.address) << c.what;
        EXPECT_EQ(link.name, c.name) << c.what;
        EXPECT_EQ(link.NextStep(), c.step) << c.what;
    }
}

TEST(DroppedLinkTest, ReadsInternetShortcutsAndDesktopLinks) {
    struct Case {
        const char* fileName;
        std::string contents;
        std::string address;
        std::string name;
    };
    // For .url files the extension is matched without regard to case, and only a URL key inside
    // the [InternetShortcut] section counts. The key is matched without regard to case, with
    // blanks around the value trimmed. A leading UTF-8 mark, other sections, comment lines and
    // CP932 bytes are all tolerated. The name is the file name minus its last extension, so
    // a.url.url gives a.url. For .desktop files the [Desktop Entry] group must say Type=Link. Its
    // plain Name wins over localized ones, with the escapes \s and \t turned into spaces, and
    // URL[$e] is read like URL. Without a Name in that group, the file name is used, as for
    // Fallback.desktop. Any other extension gives nothing, whatever the contents.
    const Case cases[] = {
        {"News.url", "[InternetShortcut]\r\nURL=http://n.example/rss\r\n", "http://n.example/rss",
         "News"},
        {"News.URL",
         "\xEF\xBB\xBF[DEFAULT]\r\nBASEURL=http://other.example/\r\n[InternetShortcut]\r\n"
         "IconIndex=0\r\nurl = http://n.example/rss \r\n",
         "http://n.example/rss", "News"},
        {"ニュース.url",
         TextCodec::Utf8ToCp932(
             "[InternetShortcut]\r\n; 日本語のコメント\r\nURL=http://n.example/\r\n"),
         "http://n.example/", "ニュース"},
        {"a.url.url", "[InternetShortcut]\nURL=http://n.example/\n", "http://n.example/", "a.url"},
        {"Outside.url", "URL=http://n.example/\n[Other]\nURL=http://o.example/\n", "", ""},
        {"Empty.url", "[InternetShortcut]\nURL=\n", "", ""},
        {"site.desktop",
         "[Desktop Entry]\nType=Link\nName=My\\sSite\nName[ja]=私のサイト\n"
         "URL[$e]=https://d.example/feed\nIcon=text-html\n",
         "https://d.example/feed", "My Site"},
        {"Fallback.desktop",
         "[Desktop Entry]\nType=Link\nURL=https://d.example/\n"
         "[Desktop Action x]\nName=Not this one\n",
         "https://d.example/", "Fallback"},
        {"Tabbed.desktop", "[Desktop Entry]\nType=Link\nName=A\\tB \"C\"\nURL=http://d.example/\n",
         "http://d.example/",
         "A B \xEF\xBC\x82"
         "C\xEF\xBC\x82"},
        {"app.desktop", "[Desktop Entry]\nType=Application\nName=App\nURL=http://d.example/\n", "",
         ""},
        {"other-group.desktop", "[Something]\nType=Link\nURL=http://d.example/\n", "", ""},
        {"notes.txt", "[InternetShortcut]\nURL=http://n.example/\n", "", ""},
    };
    for (const Case& c : cases) {
        const DroppedLink link = DroppedLink::FromShortcut(c.fileName, c.contents);
        EXPECT_EQ(link.address, c.address) << c.fileName;
        EXPECT_EQ(link.name, c.name) << c.fileName;
    }
}

TEST(DroppedLinkTest, DroppedShortcutFilesAreReadWithCare) {
    TestFolder folder;
    const std::string shortcut = "[InternetShortcut]\r\nURL=http://n.example/rss\r\n";
    folder.Write("My News.url", shortcut);
    // Padding by the whole limit makes the file longer than kMaxShortcutBytes however short the
    // shortcut itself is. The file must be refused even though its leading text is valid.
    folder.Write("Big.url", shortcut + std::string(DroppedLink::kMaxShortcutBytes, ' '));
    folder.Write("feed.xml", "<rss version=\"2.0\"><channel/></rss>");
    // A named pipe and a directory both carry the .url suffix, so only a check on the kind of
    // file, not its name, can refuse them.
    ASSERT_EQ(::mkfifo((folder / "Pipe.url").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder / "Folder.url").c_str(), 0700), 0);

    struct Case {
        std::string uri;
        std::string address;
        std::string name;
    };
    const Case cases[] = {
        {"file://" + folder.path() + "My%20News.url", "http://n.example/rss", "My News"},
        {"file://localhost" + folder.path() + "My%20News.url", "http://n.example/rss", "My News"},
        {"file:" + folder.path() + "My%20News.url", "http://n.example/rss", "My News"},
        {"file://" + folder.path() + "Big.url", "", ""},
        {"file://" + folder.path() + "Pipe.url", "", ""},  // would block a plain open
        {"file://" + folder.path() + "Folder.url", "", ""},
        {"file://" + folder.path() + "Missing.url", "", ""},
        {"file://" + folder.path() + "feed.xml", "", ""},  // a file, not a link
        {"file://" + folder.path() + "My%00News.url", "", ""},
    };
    for (const Case& c : cases) {
        // Each URI goes in as a one-line uri-list ending in CR LF, so these files pass through the
        // same FromDragData path as any other drop.
        const DroppedLink link = DroppedLink::FromDragData(UriData(c.uri + "\r\n"));
        EXPECT_EQ(link.address, c.address) << c.uri;
        EXPECT_EQ(link.name, c.name) << c.uri;
    }
}
