/*
 * Works out the program's folders: the executable's folder, a data folder found by probing for a
 * file there or under "share/rssscroda/" one level up, and per-user data and configuration folders
 * from the XDG variables with the home folder as fallback. Results end in "/" or are empty when
 * the folder is unknown.
 */
#include "ProgramFolders.h"

#include "FileSystem.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string HomeFolder() {
    // An empty HOME is skipped like an unset one before the password database is asked.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// $NAME when it holds an absolute path, else the home folder plus the fallback.
std::string XdgFolder(const char* name, const char* homeRelative) {
    // A relative value such as "data" is ignored like an unset one, and the home folder is used
    // instead.
    if (const char* value = std::getenv(name); value && value[0] == '/') return WithSlash(value);
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return WithSlash(home) + homeRelative;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/usr/bin/" gives "/usr/"; the executable's path has no "." or ".." parts.
std::string ParentFolder(const std::string& folder) {
    // The "/" before the trailing one ends the parent.
    const size_t slash =
        folder.size() < 2 ? std::string::npos : folder.rfind('/', folder.size() - 2);
    // Without an earlier slash only "../" is appended, so "./" gives "./../".
    return slash == std::string::npos ? folder + "../" : folder.substr(0, slash + 1);
}

}  // namespace

std::string GetProgramFolder() {
    const std::string exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    // When the path is empty or has no slash, the current folder stands in.
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

std::string FindProgramDataFolder(const std::string& name) {
    return FindProgramDataFolder(GetProgramFolder(), name);
}

std::string FindProgramDataFolder(const std::string& programFolder, const std::string& name) {
    // The program folder is probed first, so a copy of the file there wins over an installed one.
    if (IsRegularFile(programFolder + name)) return programFolder;
    const std::string installed = ParentFolder(programFolder) + "share/rssscroda/";
    return IsRegularFile(installed + name) ? installed : programFolder;
}

std::optional<std::string> GetSpecialFolderPath(int folderId) {
    if (folderId != kLocalAppDataFolderId) return std::nullopt;
    std::string folder = XdgFolder("XDG_DATA_HOME", ".local/share/");
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::string GetSponsorFolder() {
    const auto base = GetSpecialFolderPath(kLocalAppDataFolderId);
    return base ? *base + "RssPartano/RSS_Sponsor/" : std::string();
}

std::string GetUserConfigFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config/");
}
