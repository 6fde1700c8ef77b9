// What keeps the settings files whole: how their bytes are decoded, where
// they are read and written, and what a name may carry into a registry line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "TestFolder.h"
#include "storage/DataFolders.h"
#include "storage/EntryText.h"
#include "storage/SiteList.h"
#include "storage/TextCodec.h"
#include "storage/TextFile.h"

namespace {

using TextFile::Encoding;

// Only text that is valid CP932 falls back to CP932. Otherwise a broken byte turns the file into
// DamagedUtf8, and each bad sequence becomes U+FFFD (EF BF BD).
TEST(TextFileDecoding, FallsBackToCp932OnlyForCp932Text) {
    const std::string nihongo = "日本語ニュース";
    // Built from the same UTF-8 text, so the CP932 case must decode back to exactly nihongo.
    const std::string cp932 = TextCodec::Utf8ToCp932(nihongo);
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        // The first decoded line with its \r\n removed.
        std::string firstLine;
    } cases[] = {
        {"UTF-8", nihongo + "\r\nb\r\n", Encoding::Utf8, nihongo},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + nihongo, Encoding::Utf8, nihongo},
        {"CP932 from the old version", cp932 + "\r\n", Encoding::Cp932, nihongo},
        {"UTF-8 with one broken byte", nihongo + "\xFF" + nihongo + "\r\n", Encoding::DamagedUtf8,
         nihongo + "\xEF\xBF\xBD" + nihongo},
        {"UTF-8 cut inside a character", "ab" + nihongo.substr(0, 4), Encoding::DamagedUtf8,
         "ab日\xEF\xBF\xBD"},
        {"ASCII with a byte no code page knows", "name=\x80\r\n", Encoding::DamagedUtf8,
         "name=\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        // substr(0, 4) keeps the three bytes of the first character plus one byte of the next, so
        // "ab" is followed by that character and one replacement character.
        const TextFile::DecodedText decoded = TextFile::DecodeLines(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        ASSERT_FALSE(decoded.lines.empty()) << c.name;
        EXPECT_EQ(decoded.lines[0], c.firstLine) << c.name;
        // Whichever way the bytes were read, what comes out is valid UTF-8.
        EXPECT_TRUE(TextCodec::IsValidUtf8(decoded.lines[0])) << c.name;
    }
}

TEST(TextFileDecoding, DamagedFileKeepsItsOriginalBytesBesideIt) {
    TestFolder folder;
    // \xC3 starts a two-byte UTF-8 sequence, but a tab follows it, so this one line makes the file
    // damaged.
    const std::string damaged = "0\tニュース\xC3\thttp://a.example/\tニュース.rssitem\r\n";
    folder.Write("subscription.rsssite", damaged);
    SiteList list(folder.path());
    ASSERT_TRUE(list.Load("subscription.rsssite"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0).name, "ニュース\xEF\xBF\xBD");  // never CP932 mojibake
    // The .damaged copy holds the exact bytes that were read, not the repaired text.
    EXPECT_EQ(folder.Read("subscription.rsssite.damaged"), damaged);
    ASSERT_TRUE(list.Save("subscription.rsssite"));
    // Saving the repaired list rewrites only the list file. The aside copy still holds the
    // original bytes.
    EXPECT_EQ(folder.Read("subscription.rsssite.damaged"), damaged);

    // A whole file is never copied aside.
    folder.Write("regist.rsssite", "0\tok\thttp://b.example/\tok.rssitem\r\n");
    SiteList clean(folder.path());
    ASSERT_TRUE(clean.Load("regist.rsssite"));
    // A file that decodes cleanly leaves no .damaged file.
    EXPECT_FALSE(std::filesystem::exists(folder / "regist.rsssite.damaged"));
}

// Sets the access and modification times to `when`. A failed ASSERT here returns only from this
// helper, not from the test.
void SetModified(const std::string& path, std::time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

TEST(DataFolders, PortableCopyKeepsItsFilesBesideTheProgram) {
    TestFolder program;
    TestFolder user;
    // true makes the copy portable: reads and writes both go beside the program, and the user's
    // folder is never created.
    const DataFolders folders(program.path(), user.path() + "RssScroda/", true);
    EXPECT_TRUE(folders.Portable());
    EXPECT_EQ(folders.PathToRead("ticker.option"), program / "ticker.option");
    EXPECT_EQ(folders.PathToWrite("ticker.option"), program / "ticker.option");
    EXPECT_FALSE(std::filesystem::exists(user / "RssScroda"));
}

TEST(DataFolders, ReadOnlyProgramFolderIsReadUntilTheUsersCopyIsNewer) {
    TestFolder program;
    TestFolder user;
    const std::string own = user.path() + "RssScroda/";
    // false: not portable, so writes go to `own` and reads pick whichever copy is newer.
    const DataFolders folders(program.path(), own, false);
    EXPECT_FALSE(folders.Portable());
    // Nothing anywhere: the user's folder (a missing file gives defaults).
    EXPECT_EQ(folders.PathToRead("subscription.rsssite"), own + "subscription.rsssite");

    // The favourites an installation put beside the program are found ...
    program.Write("subscription.rsssite", "0\tA\thttp://a.example/\tA.rssitem\r\n");
    // The program's copy is made an hour old, so the copy saved below is newer.
    SetModified(program / "subscription.rsssite", std::time(nullptr) - 3600);
    EXPECT_EQ(folders.PathToRead("subscription.rsssite"), program / "subscription.rsssite");
    SiteList favourites;
    ASSERT_TRUE(favourites.LoadFile(folders.PathToRead("subscription.rsssite")));
    ASSERT_EQ(favourites.GetCount(), 1);

    // ... saved into the user's folder, which is created for it ...
    ASSERT_TRUE(favourites.SaveFile(folders.PathToWrite("subscription.rsssite")));
    // SaveFile created the missing RssScroda/ folder to hold the file.
    EXPECT_TRUE(std::filesystem::exists(own + "subscription.rsssite"));
    // ... and read from there on, being newer.
    EXPECT_EQ(folders.PathToRead("subscription.rsssite"), own + "subscription.rsssite");

    // A newer copy beside the program (an update of the installation) wins.
    SetModified(program / "subscription.rsssite", std::time(nullptr) + 60);
    // Sixty seconds in the future beats the user's copy, which was saved just now.
    EXPECT_EQ(folders.PathToRead("subscription.rsssite"), program / "subscription.rsssite");
}

// In names a double quote becomes a full-width quote and in addresses it becomes %22. Tab, CR and
// LF become spaces in both, multibyte text is untouched and empty stays empty.
TEST(EntryText, NothingEnteredCanBreakARegistryLine) {
    struct Case {
        const char* text;
        const char* name;
        const char* address;
    } cases[] = {
        {"12\" Vinyl", "12＂ Vinyl", "12%22 Vinyl"},
        {"a\tb\rc\nd", "a b c d", "a b c d"},
        {"\"\"", "＂＂", "%22%22"},
        {"ニュース", "ニュース", "ニュース"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanEntryName(c.text), c.name) << c.text;
        EXPECT_EQ(CleanEntryAddress(c.text), c.address) << c.text;
    }

    // A cleaned name keeps its line whole across a save and a load.
    TestFolder folder;
    RssSite site;
    site.name = CleanEntryName("12\" Vinyl");
    site.address = CleanEntryAddress("http://records.example/feed?q=\"12\"");
    // A path goes through CleanEntryName: the backslash stays and the quote becomes full-width.
    site.path = CleanEntryName("Music\\12\" Vinyl.rssitem");
    site.textColor = 0x123456;
    SiteList list(folder.path());
    list.Add(site);
    ASSERT_TRUE(list.Save("subscription.rsssite"));
    SiteList again(folder.path());
    ASSERT_TRUE(again.Load("subscription.rsssite"));
    ASSERT_EQ(again.GetCount(), 1);
    // The whole entry, colour included, reads back equal to what was saved.
    EXPECT_EQ(again.GetAt(0), list.GetAt(0));
}

}  // namespace
