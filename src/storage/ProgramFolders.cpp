#include "ProgramFolders.h"

#include "FileSystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// $NAME when it holds an absolute path, else the home folder plus the fallback.
std::string XdgFolder(const char* name, const char* homeRelative) {
    if (const char* value = std::getenv(name); value && value[0] == '/') return WithSlash(value);
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return WithSlash(home) + homeRelative;
}

}  // namespace

std::string GetProgramFolder() {
    const std::string exe = ExecutablePath();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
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
