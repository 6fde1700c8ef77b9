#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every user setting of the ticker, stored as tagged lines in "ticker.option".
// Colours are COLORREF values (0x00BBGGRR).
class TickerOption {
public:
    TickerOption() = default;

    // Reads the file `folder` + `fileName`. False (nothing changed) when the
    // name is empty or the file cannot be opened.
    bool Load(const std::string& fileName, const std::string& folder) {
        return fileName.empty() ? false : LoadFile(folder + fileName);
    }
    // The same with a full path.
    bool LoadFile(const std::string& path);
    // Takes the settings found in the lines of an options file.
    void ReadLines(const std::vector<std::string>& lines);
    // Writes all 26 keys. Keeps the values usable (KeepUsable) and sets
    // `oneline` first. False when the file could not be written (the old one stays).
    bool Save(const std::string& fileName, const std::string& folder) {
        return fileName.empty() ? false : SaveFile(folder + fileName);
    }
    bool SaveFile(const std::string& path);
    // Takes every field of `other` except firstrun, nobanner and nozenkocom.
    void Apply(const TickerOption& other);

    bool operator==(const TickerOption&) const = default;

    // Brings the values into the ranges the menu and the pages offer (done
    // after loading and before saving; both change this record).
    void KeepUsable();

    static constexpr int kMinInterval = 15;
    static constexpr int kMinTransparent = 50;
    static constexpr int kMaxScrollSpeed = 60;  // 0 keeps the strip still
    static constexpr int kMinScrollStep = 1;
    static constexpr int kMaxScrollStep = 5;

    std::int32_t interval = 15;     // minutes between update checks
    std::int32_t usesound = 0;      // play `sound` on news
    std::string sound;              // WAV or MP3 path
    std::string font;               // headline font face
    std::int32_t textcolor = 0;     // kept for the file only
    std::int32_t scrollspeed = 30;  // frames per second
    std::int32_t scrollstep = 3;    // pixels per frame
    std::int32_t topmost = 1;
    std::int32_t startup = 0;          // replaced by the real state at start
    std::int32_t firstrun = 1;         // kept for the file only
    std::int32_t addupcheck = 1;       // update after favourites change
    std::int32_t nobanner = 0;         // always 0 once loaded
    std::int32_t nozenkocom = 0;       // 1 once the file holds the key
    bool oneline = false;              // true once the file holds the key
    std::int32_t antialiaslevel = 3;   // 0 .. 3
    std::int32_t dropdownWidth = -1;   // kept for the file only
    std::int32_t dropdownHeight = -1;  // kept for the file only
    std::int32_t fontSize = 100;
    std::int32_t backColor = 15723503;  // 0xEFEBEF
    std::int32_t efxStyle = 1;          // always 1 once loaded
    std::int32_t transparent = 100;     // opacity in percent
    std::int32_t timeBackcolor = 0;     // background follows the time of day
    std::int32_t sitenameDisp = 0;      // show site names
    std::int32_t lcdSize = 1;           // 1 normal, 2 wide
    std::string weatherArea = "全地域";
    std::int32_t dispFortune = 4095;  // zodiac signs shown, bit mask
};

inline constexpr const char* kTickerOptionFile = "ticker.option";
