#pragma once

#include <string>

// Starting with the desktop session: an XDG autostart entry (a ".desktop"
// file) that starts the program's executable.
class StartupEntry {
public:
    StartupEntry(std::string entryPath, std::string executable);
    // "PartanoFlinder.desktop" in the user's autostart folder
    // ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart), starting the
    // running executable. An empty path when there is no such folder.
    static StartupEntry ForThisUser();

    // True when the entry exists (its content is not checked).
    bool IsRegistered() const;
    // on: keeps an existing entry untouched, else writes one and reports
    // whether that worked. off: deletes the entry and reports whether that
    // worked (false when there was none).
    bool Register(bool on) const;

    const std::string& Path() const { return entryPath_; }

private:
    std::string entryPath_;
    std::string executable_;
};
