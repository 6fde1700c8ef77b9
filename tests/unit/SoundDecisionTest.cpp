/*
 * Tests SoundDecision against a SoundPlayer that records its calls, by checking which calls each
 * file name leads to. A name whose last dot starts a .wav or .mp3 extension, in any letter case,
 * leads to stop, close, open and play. Any other extension leads only to stop and close. An empty
 * name or a name without a dot leads to no call at all.
 */
#include "ticker/core/SoundDecision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ticker/core/SoundPlayer.h"

namespace {

// Records every call as one word ("open:<path>" for Open).
class RecordingPlayer : public SoundPlayer {
public:
    // The opens flag sets what Open reports, so a file that fails to open can be simulated.
    explicit RecordingPlayer(bool opens = true) : opens_(opens) {}
    void Stop() override { calls.push_back("stop"); }
    void Close() override { calls.push_back("close"); }
    bool Open(const std::string& path) override {
        calls.push_back("open:" + path);
        return opens_;
    }
    void Play() override { calls.push_back("play"); }

    std::vector<std::string> calls;

private:
    bool opens_;
};

using Calls = std::vector<std::string>;

TEST(SoundDecisionTest, ExtensionDecidesTheCalls) {
    struct Case {
        const char* file;
        Calls want;
    };
    const Case cases[] = {
        {"", {}},
        {"/home/me/sounds/chime", {}},
        {"/home/me/chime.wav", {"stop", "close", "open:/home/me/chime.wav", "play"}},
        {"/home/me/chime.WAV", {"stop", "close", "open:/home/me/chime.WAV", "play"}},
        {"news.Mp3", {"stop", "close", "open:news.Mp3", "play"}},
        {"/home/me/chime.wav.mp3", {"stop", "close", "open:/home/me/chime.wav.mp3", "play"}},
        {"/home/me/chime.ogg", {"stop", "close"}},
        {"/home/me/chime.", {"stop", "close"}},
        {"/home/me/chime.mp3.bak", {"stop", "close"}},
        // The last "." of the whole name counts, also in a folder name.
        {"/home/me/sounds.d/chime", {"stop", "close"}},
    };
    for (const Case& c : cases) {
        RecordingPlayer player;
        SoundDecision::Play(c.file, player);
        EXPECT_EQ(player.calls, c.want) << "file: \"" << c.file << "\"";
    }
}

TEST(SoundDecisionTest, FileThatDoesNotOpenStaysSilent) {
    RecordingPlayer player(false);
    // When Open fails, Play is never called.
    SoundDecision::Play("/missing/chime.mp3", player);
    EXPECT_EQ(player.calls, (Calls{"stop", "close", "open:/missing/chime.mp3"}));
}

TEST(SoundDecisionTest, StopClosesTheSound) {
    RecordingPlayer player;
    // Stop closes as well as stopping.
    SoundDecision::Stop(player);
    EXPECT_EQ(player.calls, (Calls{"stop", "close"}));
}

}  // namespace
