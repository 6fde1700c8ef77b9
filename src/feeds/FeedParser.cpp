#include "FeedParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "FeedDate.h"
#include "FeedItemMapping.h"

namespace {

// The RSS 1.0 namespace without its version segment: other RSS versions
// under the same prefix count too.
constexpr std::string_view kRssNamespacePrefix = "http://purl.org/rss/";

bool IsHttpUrl(std::string_view url) {
    return url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
}

// A local document, read under the same cap as a downloaded one.
bool ReadLocalFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (out.size() + static_cast<std::uint64_t>(n) > maxBytes) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

FeedParser::FeedParser(HttpOptions http) : http_(http) {
    XmlDocument::InitializeLibrary();
}

bool FeedParser::LoadAndDetect(const std::string& urlOrPath) {
    format_ = kUnknown;
    if (IsHttpUrl(urlOrPath)) {
        const auto response = http_.FetchUrl(urlOrPath, HttpAgents::kApplication);
        if (!response || response->status < 200 || response->status > 299) return false;
        if (!document_.Load(response->body, urlOrPath)) return false;
    } else {
        std::string bytes;
        if (!ReadLocalFile(urlOrPath, http_.options().maxDocumentBytes, bytes)) return false;
        if (!document_.Load(bytes, urlOrPath)) return false;
    }
    Detect();
    return format_ != kUnknown;
}

bool FeedParser::LoadAndDetectBytes(std::string_view bytes) {
    format_ = kUnknown;
    if (!document_.Load(bytes)) return false;
    Detect();
    return format_ != kUnknown;
}

void FeedParser::Detect() {
    const XmlNode root = document_.DocumentElement();
    const std::string rootName = LowerAscii(root.Name());
    const std::vector<XmlAttribute> attributes = root.Attributes();
    auto attribute = [&](std::string_view name) {
        for (const XmlAttribute& a : attributes) {
            if (LowerAscii(a.name) == name) return a.value;
        }
        return std::string();
    };
    if (rootName == "rdf:rdf") {
        if (attribute("xmlns").rfind(kRssNamespacePrefix, 0) == 0) format_ = kRss10;
    } else if (rootName == "rss") {
        format_ = kRss20;
    }
    if (!attribute("xmlns:dc").empty()) hasDublinCore_ = true;
    if (!attribute("xmlns:sy").empty()) hasSyndication_ = true;
    if (!attribute("xmlns:content").empty()) hasContent_ = true;
}

bool FeedParser::FetchFeed(const std::string& url, RssSite& site, ItemList& list, bool withImages,
                           const std::optional<DateTime>& serverDate) {
    const DateTime server = serverDate ? *serverDate : http_.QueryLastModified(url);
    if (!LoadAndDetect(url)) return false;
    DateTime stored = site.lastModified;
    HttpClient::FoldLastModified(stored, server);
    site.lastModified = NormalizeDateTime(stored, !stored.IsValid());
    MergeLoadedDocument(site, list, withImages);
    return true;
}

void FeedParser::MergeLoadedDocument(const RssSite& site, ItemList& list, bool withImages) const {
    for (const XmlNode& element : document_.ElementsByTagName("item")) {
        RssItem item;
        ForEachElement(element, [&](const XmlNode& e) { ApplyItemElement(e, item); });
        MergeFeedItem(list, std::move(item), site.name, site.address);
    }
    if (!withImages) return;
    for (const XmlNode& element : document_.ElementsByTagName("image")) {
        FeedImage image;
        ForEachElement(element, [&](const XmlNode& e) { ApplyImageElement(e, image); });
        list.AddImage(image);
    }
}
