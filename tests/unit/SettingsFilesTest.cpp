// Settings files of every shape survive a run of the program's session: what
// cannot be read is never saved over, links are saved through, nothing blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestFolder.h"
#include "session/TickerSession.h"
#include "storage/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Written back exactly so by a save.
const std::string kFavourites =
    "0\tMine\thttp://mine.example/\tMine.rssitem\t2024/01/02 03:04:05\t2024/01/02 03:04:05\t"
    "b76868\t-1\t0\t0\r\n";

struct Case {
    const char* name;
    // Prepares `subscription.rsssite` (or its stand-in) in the folder.
    std::function<void(const TestFolder&)> prepare;
    bool unsaved;  // the state goes to "<name>.unsaved"
    std::function<void(const TestFolder&, const TickerSession&)> check;
};

// Runs each settings-file shape through a full load-then-save session and checks the file on disk
// afterwards, whether an ".unsaved" file appeared, how many warnings came back, and that the run
// finished quickly.
TEST(SettingsFiles, EveryShapeSurvivesARun) {
    // With an effective user id of zero, mode bits do not stop a read, so the unreadable case
    // expects different results under root.
    const bool root = ::geteuid() == 0;
    // The unsaved flag in each case says whether the session must keep the favourites out of the
    // original path and write them beside it instead.
    const Case cases[] = {
        {"a regular file",
         [](const TestFolder& f) { f.Write("subscription.rsssite", kFavourites); }, false,
         [](const TestFolder& f, const TickerSession& s) {
             EXPECT_EQ(s.Favourites().GetCount(), 1);
             EXPECT_EQ(f.Read("subscription.rsssite"), kFavourites);
         }},
        {"unreadable (mode 000)",
         [](const TestFolder& f) {
             f.Write("subscription.rsssite", kFavourites);
             ::chmod((f / "subscription.rsssite").c_str(), 0);
         },
         !root,  // root reads it anyway
         [root](const TestFolder& f, const TickerSession& s) {
             ::chmod((f / "subscription.rsssite").c_str(), 0644);
             if (!root) {
                 EXPECT_EQ(f.Read("subscription.rsssite"), kFavourites);
             }
             // Under root the mode-000 file still loads its one favourite; otherwise nothing
             // loads, and the file keeps its original bytes.
             EXPECT_EQ(s.Favourites().GetCount(), root ? 1 : 0);
         }},
        {"a read error",
         [](const TestFolder& f) {
             // The link points at the process's own memory file, so the path exists but reading it
             // from the start fails.
             fs::create_symlink("/proc/self/mem", f / "subscription.rsssite");
         },
         true,
         [](const TestFolder& f, const TickerSession&) {
             // The link itself, not a regular file, must still be there after the save.
             EXPECT_TRUE(fs::is_symlink(f / "subscription.rsssite"));
             EXPECT_EQ(fs::read_symlink(f / "subscription.rsssite"), "/proc/self/mem");
         }},
        {"over the size cap",
         [](const TestFolder& f) {
             f.Write("subscription.rsssite", kFavourites);
             // Growing the file past the read limit pads it with zero bytes, so the original
             // content stays at the start.
             fs::resize_file(f / "subscription.rsssite", TextFile::kMaxReadBytes + 1);  // sparse
         },
         true,
         [](const TestFolder& f, const TickerSession& s) {
             // Size and leading bytes are unchanged, so the oversized file was not truncated or
             // rewritten.
             EXPECT_EQ(fs::file_size(f / "subscription.rsssite"), TextFile::kMaxReadBytes + 1);
             std::ifstream in(f / "subscription.rsssite", std::ios::binary);
             std::string head(kFavourites.size(), '\0');
             in.read(head.data(), static_cast<std::streamsize>(head.size()));
             EXPECT_EQ(head, kFavourites);
             // The favourite at the head of the file is not loaded, because the whole file is
             // refused once it is over the cap.
             EXPECT_EQ(s.Favourites().GetCount(), 0);  // never a part of it
         }},
        {"a symbolic link",
         [](const TestFolder& f) {
             fs::create_directory(f / "real");
             f.Write("real/favourites", kFavourites);
             // The link is absolute, so the saved data must reach the real file in the real
             // folder.
             fs::create_symlink(f / "real/favourites", f / "subscription.rsssite");
         },
         false,
         [](const TestFolder& f, const TickerSession& s) {
             EXPECT_EQ(s.Favourites().GetCount(), 1);
             EXPECT_TRUE(fs::is_symlink(f / "subscription.rsssite"));  // saved through the link
             EXPECT_EQ(f.Read("real/favourites"), kFavourites);
             // Checks the name of the first entry in the real folder after the save.
             EXPECT_EQ(fs::directory_iterator(f / "real")->path().filename(), "favourites");
         }},
        {"a named pipe",
         [](const TestFolder& f) { ::mkfifo((f / "subscription.rsssite").c_str(), 0600); }, true,
         [](const TestFolder& f, const TickerSession&) {
             // Opening a FIFO for reading with no writer would wait forever, which the timing
             // check after the run would catch.
             EXPECT_TRUE(fs::is_fifo(f / "subscription.rsssite"));
         }},
        {"a folder", [](const TestFolder& f) { fs::create_directory(f / "subscription.rsssite"); },
         true,
         [](const TestFolder& f, const TickerSession&) {
             EXPECT_TRUE(fs::is_directory(f / "subscription.rsssite"));
         }},
    };
    // Each case gets a fresh folder, so the cases cannot affect one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        c.prepare(folder);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> warnings;
        {
            TickerSession session({DataFolders(folder.path(), {}, true),
                                   StartupEntry(folder / "autostart.desktop", ""), HttpOptions{}});
            warnings = session.Load();
            session.Save();
            c.check(folder, session);
        }
        // Ten seconds is the bound past which a run counts as blocked.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
            << "the run blocked";
        EXPECT_EQ(fs::exists(folder / "subscription.rsssite.unsaved"), c.unsaved);
        // A case that goes to ".unsaved" must give exactly one warning, and the other cases none.
        EXPECT_EQ(warnings.size(), c.unsaved ? 1u : 0u);
        if (c.unsaved) {
            ASSERT_FALSE(warnings.empty());
            // The warning must name the original settings path so the user can find it.
            EXPECT_NE(warnings[0].find(folder / "subscription.rsssite"), std::string::npos);
        }
    }
}

// Each row gives one hand-edited line and the value its field must hold after loading. For
// example, transparent 0 or -20 becomes 50, 250 becomes 100, scrollspeed 5000 becomes 60, and
// scrollstep 40 becomes 5.
TEST(SettingsFiles, HandEditedValuesAreBroughtIntoUsableRanges) {
    const struct {
        const char* line;
        // The pointer-to-member lets one loop check a different int field of TickerOption in each
        // row.
        int TickerOption::*field;
        int want;
    } cases[] = {
        {"<transparent>=\"0\"", &TickerOption::transparent, 50},
        {"<transparent>=\"-20\"", &TickerOption::transparent, 50},
        {"<transparent>=\"250\"", &TickerOption::transparent, 100},
        {"<transparent>=\"70\"", &TickerOption::transparent, 70},
        {"<scrollspeed>=\"5000\"", &TickerOption::scrollspeed, 60},
        {"<scrollspeed>=\"0\"", &TickerOption::scrollspeed, 0},
        {"<scrollstep>=\"-3\"", &TickerOption::scrollstep, 1},
        {"<scrollstep>=\"40\"", &TickerOption::scrollstep, 5},
        {"<antialiaslevel>=\"9\"", &TickerOption::antialiaslevel, 3},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        folder.Write("ticker.option", c.line);
        TickerOption option;
        ASSERT_TRUE(option.Load("ticker.option", folder.path()));
        EXPECT_EQ(option.*c.field, c.want) << c.line;
        // Saving keeps it there too.
        option.*c.field = -100000;
        ASSERT_TRUE(option.Save("ticker.option", folder.path()));
        TickerOption again;
        ASSERT_TRUE(again.Load("ticker.option", folder.path()));
        EXPECT_EQ(option.*c.field, again.*c.field) << c.line;
    }
}

}  // namespace
