/*
 * Checks how TickerOption reads and writes ticker.option, a file of <key>="value" lines. Values
 * that are out of range, malformed or empty are clamped, cut at the first non-digit, or ignored,
 * and damaged input never stops a load. A default save must match a fixture byte for byte, and a
 * changed one must load back equal. It also covers CP932 files, huge input, a save that fails, the
 * flags Apply leaves alone, and two helpers used beside it: the tag extractor and the time-of-day
 * bands.
 */
#include "storage/TickerOption.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "TestFolder.h"
#include "storage/TaggedValue.h"
#include "storage/TimeOfDayBand.h"

namespace {

// Each call writes into a folder of its own, which is removed on return after the option has been
// read. Load must report success, so every case text counts as a readable file.
TickerOption LoadText(const std::string& text) {
    TestFolder folder;
    folder.Write("ticker.option", text);
    TickerOption option;
    EXPECT_TRUE(option.Load("ticker.option", folder.path()));
    return option;
}

TEST(TickerOption, LoadRules) {
    struct Case {
        const char* name;
        std::string text;
        // A predicate over the loaded option, so each case checks only the fields it is about.
        std::function<bool(const TickerOption&)> holds;
    } cases[] = {
        {"interval raised to 15", "<interval>=\"5\"\r\n", [](auto& o) { return o.interval == 15; }},
        {"interval has no upper bound", "<interval>=\"120\"\n",
         [](auto& o) { return o.interval == 120; }},
        {"negative interval", "<interval>=\"-30\"", [](auto& o) { return o.interval == 15; }},
        {"nobanner 1 reads as 0", "<nobanner>=\"1\"", [](auto& o) { return o.nobanner == 0; }},
        {"nozenkocom 0 reads as 1", "<nozenkocom>=\"0\"", [](auto& o) { return o.nozenkocom == 1; }},
        {"nozenkocom absent stays 0", "<interval>=\"20\"",
         [](auto& o) { return o.nozenkocom == 0 && !o.oneline; }},
        {"oneline 0 reads as true", "<oneline>=\"0\"", [](auto& o) { return o.oneline; }},
        {"efx-style forced to 1", "<efx-style>=\"3\"", [](auto& o) { return o.efxStyle == 1; }},
        {"empty value changes nothing", "<sound>=\"\"\r\n<scrollspeed>=\"\"",
         [](auto& o) { return o.sound.empty() && o.scrollspeed == 30; }},
        {"two tags on one line", "<interval>=\"40\" <scrollstep>=\"5\"",
         [](auto& o) { return o.interval == 40 && o.scrollstep == 5; }},
        {"letters read as 0", "<textcolor>=\"red\"", [](auto& o) { return o.textcolor == 0; }},
        {"leading blank", "<transparent>=\" 70\"", [](auto& o) { return o.transparent == 70; }},
        {"digits then junk", "<scrollspeed>=\"45fps\"", [](auto& o) { return o.scrollspeed == 45; }},
        {"out of range saturates", "<back-color>=\"99999999999999\"",
         [](auto& o) { return o.backColor == 2147483647; }},
        {"last line wins", "<font>=\"A\"\n<font>=\"B\"\n", [](auto& o) { return o.font == "B"; }},
        {"multibyte font byte for byte", "<font>=\"ＭＳ Ｐゴシック\"",
         [](auto& o) { return o.font == "ＭＳ Ｐゴシック"; }},
        {"missing closing quote", "<font>=\"Sans\n<lcd-size>=\"2\"",
         [](auto& o) { return o.font.empty() && o.lcdSize == 2; }},
        {"keys are case-sensitive", "<Interval>=\"60\"", [](auto& o) { return o.interval == 15; }},
        {"value cut at a quote", "<sound>=\"a\"b\"", [](auto& o) { return o.sound == "a"; }},
        {"half-written last line", "<interval>=\"30\"\r\n<weather-ar",
         [](auto& o) { return o.interval == 30 && o.weatherArea == "全地域"; }},
        {"NUL bytes", std::string("<interval>=\"3\0\"\n<lcd-size>=\"2\"", 30),
         [](auto& o) { return o.interval == 15 && o.lcdSize == 2; }},
        {"binary garbage", std::string("\x00\xff\xfe<\x81>=\"\x01\x02", 10),
         [](auto& o) { return o == TickerOption(); }},
    };
    // The cases pin these rules down. interval is raised to at least 15 with no cap, so 5, -30 and
    // "3" cut at a NUL all read as 15. nobanner written as 1 reads as 0, nozenkocom reads as 1
    // whenever its key is present, and oneline 0 reads as true. Numbers come from leading digits
    // after blanks: " 70" is 70, "45fps" is 45, "red" is 0, and overflow saturates at 2147483647.
    // The last line wins and keys are case-sensitive.
    for (const Case& c : cases) EXPECT_TRUE(c.holds(LoadText(c.text))) << c.name;
}

TEST(TickerOption, DefaultSaveWritesTheDocumentedLines) {
    TestFolder folder;
    TickerOption option;
    // A missing file makes Load return false and leaves every default in place.
    ASSERT_FALSE(option.Load("ticker.option", folder.path()));  // no file yet
    EXPECT_EQ(option, TickerOption());
    ASSERT_TRUE(option.Save("ticker.option", folder.path()));
    // The default save must equal the fixture byte for byte, line ends included.
    EXPECT_EQ(folder.Read("ticker.option"), ReadFixture("options/default.option"));
}

TEST(TickerOption, SaveRaisesIntervalAndRoundTrips) {
    TestFolder folder;
    TickerOption option;
    // Below the floor of 15 on purpose.
    option.interval = 3;
    option.sound = "/home/user/ding.wav";
    option.font = "IPAゴシック";
    option.backColor = 0x123456;
    option.dispFortune = 5;
    option.lcdSize = 2;
    ASSERT_TRUE(option.Save("ticker.option", folder.path()));
    // Save raises the interval in the object itself as well, not only in the file.
    EXPECT_EQ(option.interval, 15);
    EXPECT_TRUE(option.oneline);
    TickerOption back;
    ASSERT_TRUE(back.Load("ticker.option", folder.path()));
    back.nozenkocom = option.nozenkocom;  // the key's presence sets it
    EXPECT_EQ(back, option);
}

TEST(TickerOption, ReadsCp932Files) {
    TickerOption option;
    // The fixture root serves as the folder. The file's CP932 bytes come back as UTF-8 strings.
    ASSERT_TRUE(option.Load("options/cp932.option", RSSSCRODA_FIXTURES));
    EXPECT_EQ(option.font, "ＭＳ Ｐゴシック");
    EXPECT_EQ(option.weatherArea, "東京");
    EXPECT_EQ(option.interval, 30);
}

TEST(TickerOption, HugeFileWithLongLines) {
    // An 8 MiB line of x, then a line that must still be found, then 1 MiB of '<' with no line
    // end.
    std::string text(8u << 20, 'x');
    text += "\n<scrollstep>=\"4\"\n";
    text += std::string(1u << 20, '<');
    const TickerOption option = LoadText(text);
    EXPECT_EQ(option.scrollstep, 4);
}

TEST(TickerOption, FailedSaveKeepsTheOldFile) {
    TestFolder folder;
    folder.Write("ticker.option", "<interval>=\"30\"\r\n");
    // 0500 leaves the folder readable and enterable by its owner but not writable, so creating or
    // replacing a file in it fails for anyone but root.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    TickerOption option;
    option.interval = 60;
    const bool saved = option.Save("ticker.option", folder.path());
    ::chmod(folder.path().c_str(), 0700);
    // Root ignores permission bits, so failure is expected only for other users. The mode was set
    // back to 0700 first so the folder can still be removed.
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);  // root writes anyway
    }
    // When the save fails, the old file must be left byte for byte as it was.
    if (!saved) {
        EXPECT_EQ(folder.Read("ticker.option"), "<interval>=\"30\"\r\n");
    }
    // Save does not create a missing folder.
    EXPECT_FALSE(TickerOption().Save("ticker.option", folder / "missing/"));
}

TEST(TickerOption, ApplyKeepsTheThreeFileOnlyFlags) {
    TickerOption live;
    TickerOption edited;
    edited.firstrun = 0;
    edited.nobanner = 1;
    edited.nozenkocom = 1;
    edited.interval = 45;
    edited.font = "Sans";
    // Apply takes everything from the edited option except firstrun, nobanner and nozenkocom,
    // which keep the live values 1, 0 and 0.
    live.Apply(edited);
    EXPECT_EQ(live.firstrun, 1);
    EXPECT_EQ(live.nobanner, 0);
    EXPECT_EQ(live.nozenkocom, 0);
    EXPECT_EQ(live.interval, 45);
    EXPECT_EQ(live.font, "Sans");
}

// A value runs from the quote after <key>= to the next quote, so an embedded quote cuts it short.
// A missing closing quote, no value, a key in another case or an empty line each give "". The key
// is found anywhere in the text, even inside another tag's value.
TEST(TaggedValue, Extraction) {
    struct Case {
        const char* key;
        const char* line;
        const char* want;
    } cases[] = {
        {"title", "<site>=\"A\",<title>=\"Hello\",<link>=\"x\"", "Hello"},
        {"title", "<title>=\"say \"hi\"\"", "say "},
        {"title", "<title>=\"no end", ""},
        {"title", "<title>=", ""},
        {"title", "<Title>=\"x\"", ""},
        {"link", "<title>=\"<link>=\"inner\"\"", "inner"},
        {"date", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractTaggedValue(c.key, c.line), c.want) << c.line;
}

// 6:00 to 11:59 is band 0, 12:00 to 15:59 is band 1, 16:00 to 18:59 is band 2, and 19:00 through
// midnight to 5:59 is band 3. An invalid time also gives band 3.
TEST(TimeOfDayBand, Boundaries) {
    struct Case {
        int hour;
        int minute;
        int band;
    } cases[] = {{11, 59, 0}, {12, 0, 1}, {15, 59, 1}, {16, 0, 2}, {18, 59, 2},
                 {19, 0, 3},  {5, 59, 3}, {6, 0, 0},   {0, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeOfDayBand(DateTime::FromFields(2006, 1, 10, c.hour, c.minute, 0)), c.band)
            << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(TimeOfDayBand(DateTime::Invalid()), 3);
    EXPECT_EQ(TimeOfDayColor(3), 0xB6ABAAu);
}

}  // namespace
