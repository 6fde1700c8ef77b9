/*
 * Writes or removes a per-user autostart desktop entry. ForThisUser derives the entry path and the
 * executable to start. Register either writes the entry atomically or unlinks it. IsRegistered
 * only tests with stat whether the entry exists.
 */
#include "StartupEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "storage/FileSystem.h"
#include "storage/ProgramFolders.h"
#include "storage/TextFile.h"

namespace {

constexpr const char* kEntryName = "PartanoFlinder";

// A path as one quoted argument of an Exec line of a desktop entry.
std::string QuoteExecArgument(const std::string& path) {
    // For example, /opt/a$b%c is written as "/opt/a\\$b%%c".
    std::string out = "\"";
    for (char c : path) {
        // Quoting adds one backslash level, the key file syntax another.
        if (c == '\\') {
            out += "\\\\\\\\";
            continue;
        }
        if (c == '"' || c == '`' || c == '$') out += "\\\\";
        // A lone % in an Exec value starts a field code, so a literal % is doubled.
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

}  // namespace

StartupEntry::StartupEntry(std::string entryPath, std::string executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

StartupEntry StartupEntry::ForThisUser() {
    const std::string config = GetUserConfigFolder();
    return StartupEntry(
        config.empty() ? std::string() : config + "autostart/" + kEntryName + ".desktop",
        ExecutablePath());
}

bool StartupEntry::IsRegistered() const {
    struct stat st {};
    return !entryPath_.empty() && ::stat(entryPath_.c_str(), &st) == 0;
}

bool StartupEntry::Register(bool on) const {
    if (entryPath_.empty()) return false;
    // The entry is not checked for first: unlink fails on a missing file, so switching off an
    // absent entry reports false.
    if (!on) return ::unlink(entryPath_.c_str()) == 0;
    // An existing entry is kept as it is, even one that starts another executable.
    if (IsRegistered()) return true;
    if (executable_.empty() || !CreateDirectoriesFor(entryPath_)) return false;
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=RssScroda\n"
        "Exec=" + QuoteExecArgument(executable_) + "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return TextFile::WriteAtomically(entryPath_, entry, TextFile::LineEnds::Lf);
}
