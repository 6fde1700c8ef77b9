// Every feed document in fixtures/golden/ is parsed as an update pass would
// parse it, and the result must equal the dump stored beside it
// ("name.xml" -> "name.expected"). A new case is a document and its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScopedTimeZone.h"
#include "TestFolder.h"
#include "feeds/FeedParser.h"
#include "storage/ProgramFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExpectedExtension = ".expected";

// Quoted, with backslash escapes for quotes, backslashes and control
// characters, so that every value stays on its line and blanks show.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// The cached copy's path with the sponsor folder written as "<sponsor>/", so
// the dump does not depend on the user's home.
std::string RelativeToSponsorFolder(const std::string& path) {
    const std::string sponsor = GetSponsorFolder();
    if (!sponsor.empty() && path.rfind(sponsor, 0) == 0)
        return "<sponsor>/" + path.substr(sponsor.size());
    return path;
}

std::string Dump(const FeedParser& parser, bool recognised, const ItemList& list) {
    std::string out = "format " + std::to_string(parser.format()) + "\n";
    out += "namespaces";
    if (parser.hasDublinCore()) out += " dc";
    if (parser.hasSyndication()) out += " sy";
    if (parser.hasContent()) out += " content";
    out += "\n";
    if (!recognised) return out;
    int number = 0;
    for (const RssItem& item : list.items()) {
        out += "item " + std::to_string(++number) + "\n";
        out += "  title " + Quoted(item.title) + "\n";
        out += "  description " + Quoted(item.description) + "\n";
        out += "  link " + Quoted(item.link) + "\n";
        out += "  genre " + Quoted(item.genre) + "\n";
        out += "  author " + Quoted(item.author) + "\n";
        out += "  date " + item.date.Format(kSecondFormat) + "\n";
        out += "  reserved " + Quoted(item.reserved) + "\n";
    }
    for (int i = 0; i < list.GetImageCount(); ++i) {
        const FeedImage image = list.GetImageAt(i);
        out += "image " + std::to_string(i + 1) + "\n";
        out += "  url " + Quoted(image.url) + "\n";
        out += "  link " + Quoted(image.link) + "\n";
        out += "  localFile " + Quoted(RelativeToSponsorFolder(image.localFile)) + "\n";
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GoldenFeedTest, EveryDocumentGivesItsExpectedDump) {
    ScopedTimeZone zone("JST-9");  // dates with a zone are read into local time
    const fs::path folder = FixturePath("golden");
    std::vector<fs::path> documents;
    std::vector<fs::path> dumps;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        (entry.path().extension() == kExpectedExtension ? dumps : documents)
            .push_back(entry.path());
    }
    std::sort(documents.begin(), documents.end());
    ASSERT_FALSE(documents.empty()) << folder;

    // One parser reads them all, as an update pass does, so that anything left
    // over from an earlier document shows in a later dump.
    FeedParser parser;
    RssSite site;
    site.name = "golden";
    site.address = "http://golden.example/feed";
    for (const fs::path& document : documents) {
        const fs::path expected = fs::path(document).replace_extension(kExpectedExtension);
        if (!fs::exists(expected)) {
            ADD_FAILURE() << document.filename() << " has no " << expected.filename();
            continue;
        }
        ItemList list;
        const bool recognised = parser.LoadAndDetectBytes(ReadFile(document));
        if (recognised) parser.MergeLoadedDocument(site, list, /*withImages=*/true);
        EXPECT_EQ(ReadFile(expected), Dump(parser, recognised, list)) << document.filename();
    }
    // A dump whose document was renamed or removed would never be compared.
    for (const fs::path& dump : dumps) {
        const bool hasDocument = std::any_of(documents.begin(), documents.end(), [&](auto& d) {
            return fs::path(d).replace_extension(kExpectedExtension) == dump;
        });
        EXPECT_TRUE(hasDocument) << dump.filename() << " belongs to no document";
    }
}

}  // namespace
