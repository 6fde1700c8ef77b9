#include "ProgramFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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

bool MakeFolders(const std::string& folder) {
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::string GetProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    const std::string exe(buffer.data(), static_cast<size_t>(n));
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

std::string GetUserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config/"); }

std::string GetDataFolder() {
    const std::string program = GetProgramFolder();
    if (::access(program.c_str(), W_OK) == 0) return program;
    const std::string config = GetUserConfigFolder();
    if (config.empty()) return program;
    const std::string folder = config + "RssScroda/";
    return MakeFolders(folder) ? folder : program;
}
