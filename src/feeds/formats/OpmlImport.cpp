#include "OpmlImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "storage/EntryText.h"
#include "storage/RssSite.h"
#include "storage/SiteList.h"

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file, or nothing when it cannot be read, is not a regular file or
// holds more than `maxBytes`. O_NONBLOCK keeps open() from waiting for a
// FIFO's writer; the type is then checked on the descriptor itself.
std::optional<std::string> ReadRegularFile(const std::string& path, std::uint64_t maxBytes) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The cap also holds for a file that grows while it is read.
        if (n < 0 || bytes.size() + static_cast<std::uint64_t>(n) > maxBytes) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// The feed one outline names, or nothing when it lacks a name or an address.
std::optional<RssSite> FeedOfOutline(const XmlNode& outline) {
    std::string name;
    std::string address;
    for (XmlAttribute& attribute : outline.Attributes()) {
        if ((attribute.name == "title" || attribute.name == "text") && name.empty()) {
            name = std::move(attribute.value);
        } else if (attribute.name == "xmlUrl") {
            address = std::move(attribute.value);
        }
    }
    if (name.empty() || address.empty()) return std::nullopt;
    RssSite site;
    site.kind = RssSite::kFeedSite;
    site.name = CleanEntryName(name);
    site.address = CleanEntryAddress(address);
    site.path = site.name + ".rssitem";
    return site;
}

}  // namespace

OpmlImport::OpmlImport() {
    XmlDocument::InitializeLibrary();
}

bool OpmlImport::Import(const std::string& path, SiteList* favourites) {
    if (!favourites) return false;
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxFileBytes);
    if (!bytes || !document_.Load(*bytes, path)) return false;
    return AddLoadedFeeds(*favourites);
}

bool OpmlImport::ImportBytes(std::string_view bytes, SiteList* favourites) {
    if (!favourites) return false;
    if (!document_.Load(bytes)) return false;
    return AddLoadedFeeds(*favourites);
}

bool OpmlImport::AddLoadedFeeds(SiteList& favourites) const {
    const XmlNode root = document_.DocumentElement();
    if (!root.IsElement() || root.Name() != "opml") return false;
    for (const XmlNode& outline : document_.ElementsByTagName("outline")) {
        std::optional<RssSite> site = FeedOfOutline(outline);
        if (site && !favourites.ContainsAddress(site->address)) favourites.Add(std::move(*site));
    }
    return true;
}
