#pragma once

#include <string>

// Start with the desktop session: an XDG autostart entry named
// "PartanoFlinder.desktop" in the user's autostart folder that starts the
// running executable.

// The entry's path (in $XDG_CONFIG_HOME/autostart, else ~/.config/autostart).
std::string StartupEntryPath();

// True when the entry exists (its content is not checked).
bool IsStartupRegistered();

// on: keeps an existing entry untouched, else writes one and reports whether
// that worked. off: deletes the entry and reports whether that worked (false
// when there was none).
bool RegisterStartup(bool on);
