/*
 * Manages an XDG autostart entry. The path comes from the user's config folder, and the file's
 * mere presence counts as registered. Registering writes a minimal entry atomically, with the
 * executable's path quoted for the Exec key.
 */
#include "StartupRegistration.h"

#include <sys/stat.h>
#include <unistd.h>

#include "storage/FileSystem.h"
#include "storage/ProgramFolders.h"
#include "storage/TextFile.h"

namespace {

constexpr const char* kEntryName = "PartanoFlinder";

// A path as one quoted argument of an Exec line of a desktop entry.
std::string QuoteExecArgument(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // Quoting adds one backslash level, the key file syntax another.
        if (c == '\\') {
            // One backslash becomes four: a path a\b is written as "a\\\\b".
            out += "\\\\\\\\";
            continue;
        }
        // The added backslash is itself doubled by the key-file syntax, so a$b is written as
        // "a\\$b".
        if (c == '"' || c == '`' || c == '$') out += "\\\\";
        // % starts a field code in Exec, so it is doubled: 100% becomes 100%%.
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string StartupEntryPath() {
    const std::string config = GetUserConfigFolder();
    // The folder is joined without a separator, so it is taken to end in '/'. An empty folder
    // yields an empty path, which both callers treat as failure.
    return config.empty() ? std::string() : config + "autostart/" + kEntryName + ".desktop";
}

bool IsStartupRegistered() {
    const std::string path = StartupEntryPath();
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool RegisterStartup(bool on) {
    const std::string path = StartupEntryPath();
    if (path.empty()) return false;
    // unlink fails when there was no entry, and that is reported as false.
    if (!on) return ::unlink(path.c_str()) == 0;
    if (IsStartupRegistered()) return true;

    const std::string exe = ExecutablePath();
    if (exe.empty()) return false;
    if (!CreateDirectoriesFor(path)) return false;
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=RssScroda\n"
        "Exec=" +
        QuoteExecArgument(exe) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return TextFile::WriteAtomically(path, entry, TextFile::LineEnds::Lf);
}
