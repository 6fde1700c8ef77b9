// A process killed with SIGKILL in the middle of a save leaves the old or the
// new file, byte for byte, never a truncated one; the temporary files such
// kills leave beside it are never taken for the file and are cleared by a
// later save once they are stale.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "storage/SiteList.h"
#include "storage/TextFile.h"
#include "storage/TickerOption.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kKills = 30;

// Files beside `fileName` whose names start with it: the temporary files of
// its saves.
std::vector<std::string> TempSiblings(const std::string& folder, const std::string& fileName) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != fileName && name.rfind(fileName, 0) == 0) out.push_back(name);
    }
    return out;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct KillResult {
    int kills = 0;
    int killedMidSave = 0;  // a temporary file was left behind
};

// Saves `fileName` in `folder` over and over in a child process, alternating
// save(true) and save(false), and kills the child at random moments. After
// every kill the file must hold exactly what one of the two saves writes and
// `loads` must accept it.
KillResult KillDuringSaves(const std::string& folder, const std::string& fileName,
                           const std::function<bool(bool)>& save,
                           const std::function<bool(const std::string&)>& loads) {
    KillResult result;
    const std::string path = folder + fileName;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(save(true));
    const auto saveTime = std::chrono::steady_clock::now() - started;
    const std::string newBytes = ReadBytes(path);
    EXPECT_TRUE(save(false));
    const std::string oldBytes = ReadBytes(path);
    EXPECT_NE(oldBytes, newBytes);

    // The child reports each finished save through a pipe; the kill comes at
    // a random moment within the save cycle after the first one.
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(saveTime) + 200us;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + ", save " + std::to_string(cycle.count()) +
                 " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, cycle.count());

    for (int round = 0; round < kKills; ++round) {
        const std::size_t leftoversBefore = TempSiblings(folder, fileName).size();
        int pipeFds[2];
        EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(pipeFds[0]);
            for (bool which = true;; which = !which) {
                save(which);
                (void)!::write(pipeFds[1], "s", 1);
            }
        }
        ::close(pipeFds[1]);
        EXPECT_GT(child, 0);
        if (child <= 0) break;
        char saved = 0;
        EXPECT_EQ(::read(pipeFds[0], &saved, 1), 1);  // one whole save, the next has begun
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);  // only now: an earlier close would end the child by SIGPIPE
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++result.kills;
        if (TempSiblings(folder, fileName).size() > leftoversBefore) ++result.killedMidSave;

        const std::string bytes = ReadBytes(path);
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes)
            << "round " << round << ": " << bytes.size() << " bytes, old " << oldBytes.size()
            << ", new " << newBytes.size();
        EXPECT_TRUE(loads(path)) << "round " << round;
    }
    return result;
}

// A favourites list large enough that a save takes a while.
SiteList ManySites(const std::string& folder, const std::string& tag, int count) {
    SiteList list(folder);
    for (int i = 0; i < count; ++i) {
        RssSite site;
        site.name = "サイト " + tag + " " + std::to_string(i);
        site.address = "http://feeds" + std::to_string(i % 97) + ".example.jp/" + tag + "/" +
                       std::to_string(i) + ".xml";
        site.path = "Folder" + std::to_string(i % 13) + "\\" + site.name + ".rssitem";
        site.lastModified = DateTime::FromFields(2006, 1, 10, 10, i % 60, 0);
        site.order = i;
        list.Add(site);
    }
    return list;
}

TEST(CrashDuringSave, KilledFavouritesSaveLeavesOldOrNewFile) {
    TestFolder folder;
    const SiteList oldList = ManySites(folder.path(), "old", 20'000);
    const SiteList newList = ManySites(folder.path(), "new", 20'001);
    const std::string oldText = oldList.FormatLines();
    const std::string newText = newList.FormatLines();
    const auto result = KillDuringSaves(
        folder.path(), kFavouritesFile,
        [&](bool useNew) { return (useNew ? newList : oldList).Save(kFavouritesFile); },
        [&](const std::string&) {
            SiteList loaded(folder.path());
            if (!loaded.Load(kFavouritesFile)) return false;
            const std::string text = loaded.FormatLines();
            return text == oldText || text == newText;
        });
    std::printf("[ kills   ] favourites: %d kills, %d in the middle of a save\n", result.kills,
                result.killedMidSave);
    EXPECT_EQ(result.kills, kKills);
}

TEST(CrashDuringSave, KilledOptionSaveLeavesOldOrNewFile) {
    TestFolder folder;
    TickerOption oldOption;
    TickerOption newOption;
    newOption.font = "新しいフォント";
    newOption.interval = 45;
    newOption.backColor = 0x123456;
    const auto result = KillDuringSaves(
        folder.path(), kTickerOptionFile,
        [&](bool useNew) {
            TickerOption option = useNew ? newOption : oldOption;
            return option.Save(kTickerOptionFile, folder.path());
        },
        [&](const std::string&) {
            TickerOption loaded;
            if (!loaded.Load(kTickerOptionFile, folder.path())) return false;
            return loaded.font == oldOption.font || loaded.font == newOption.font;
        });
    std::printf("[ kills   ] options: %d kills, %d in the middle of a save\n", result.kills,
                result.killedMidSave);
    EXPECT_EQ(result.kills, kKills);
    // Writing and syncing take most of this short save, so most kills hit it.
    EXPECT_GT(result.killedMidSave, 0);
}

// Kills leave temporary files; they must not pile up for ever. A successful
// save removes its own stale ones, and nothing else.
TEST(CrashDuringSave, SuccessfulSaveClearsStaleTempFilesOfThatFileOnly) {
    TestFolder folder;
    const std::string file = "ticker.option";
    ASSERT_TRUE(TextFile::WriteAtomically(folder / file, "old\n"));
    struct Case {
        const char* name;
        bool stale;
        bool removed;
    };
    const Case cases[] = {
        {"ticker.option.saving-a1B2c3", true, true},    // left by a killed save
        {"ticker.option.saving-Zz9900", false, false},  // may belong to a save in progress
        {"ticker.option.saving-abc", true, false},      // not a name our saves make
        {"ticker.option.saving-abc-de", true, false},
        {"ticker.option.backup", true, false},  // the user's own copy
        {"ticker.option.Xy12ab", true, false},
        {"regist.rsssite.saving-a1B2c3", true, false},  // another file's
    };
    const auto old = fs::file_time_type::clock::now() - 1h;
    for (const Case& c : cases) {
        folder.Write(c.name, "leftover");
        if (c.stale) fs::last_write_time(folder / c.name, old);
    }
    fs::create_directory(folder / "ticker.option.saving-d1r2c3");  // not a file: kept
    fs::last_write_time(folder / "ticker.option.saving-d1r2c3", old);

    ASSERT_TRUE(TextFile::WriteAtomically(folder / file, "new\n"));
    EXPECT_EQ(folder.Read(file), "new\r\n");
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(folder / "ticker.option.saving-d1r2c3"));
    // The save's own temporary file is gone too.
    for (const std::string& name : TempSiblings(folder.path(), file)) {
        const bool known = name == "ticker.option.saving-d1r2c3" ||
                           std::any_of(std::begin(cases), std::end(cases),
                                       [&](const Case& c) { return name == c.name; });
        EXPECT_TRUE(known) << name;
    }
}

}  // namespace
