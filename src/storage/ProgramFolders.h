#pragma once

#include <optional>
#include <string>

// Where the program's files live. Every folder path ends in "/", so a file
// path is the folder followed by the file name.

// Shell folder ids the program asks for.
inline constexpr int kLocalAppDataFolderId = 0x1C;

// The folder of the running executable.
std::string GetProgramFolder();

// The folder that holds the program's read-only data file `name` (the bitmap
// fonts): the program folder when the file is there (a portable copy, the
// build folder), else "share/rssscroda/" beside the program folder (an
// installation under a prefix: /usr/bin/ finds /usr/share/rssscroda/). The
// program folder when neither holds the file.
std::string FindProgramDataFolder(const std::string& name);
// The same for a given program folder (ending in "/").
std::string FindProgramDataFolder(const std::string& programFolder, const std::string& name);

// The path of a special folder, or nothing when the id is unknown or the
// folder cannot be found. Only the local application data folder is known
// ($XDG_DATA_HOME, else ~/.local/share).
std::optional<std::string> GetSpecialFolderPath(int folderId);

// The cache of sponsor channel images: "RssPartano/RSS_Sponsor/" under the
// local application data folder. Empty when that folder is unknown.
std::string GetSponsorFolder();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), with "/".
std::string GetUserConfigFolder();
