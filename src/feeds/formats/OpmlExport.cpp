#include "OpmlExport.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "feeds/KeywordEncoding.h"
#include "storage/Clock.h"
#include "storage/RssSite.h"
#include "storage/SiteList.h"
#include "storage/TextCodec.h"
#include "storage/TextFile.h"

namespace {

constexpr const char* kTitle = "RssScroda favourites";
constexpr const char* kIndent = "  ";

// An attribute value or element text: markup characters escaped, control
// characters (C0, DEL, C1) and the non-characters U+FFFE and U+FFFF, which
// XML cannot carry, dropped; bytes that are not UTF-8 become U+FFFD, so the
// document is always well-formed.
std::string Escaped(std::string_view raw) {
    const std::string text =
        TextCodec::IsValidUtf8(raw) ? std::string(raw) : TextCodec::RepairUtf8(raw).text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i;  // U+0080 ... U+009F
            continue;
        }
        if (c == 0xEF && text.compare(i + 1, 2, "\xBF\xBE") == 0) {
            i += 2;
            continue;
        }
        if (c == 0xEF && text.compare(i + 1, 2, "\xBF\xBF") == 0) {
            i += 2;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += static_cast<char>(c);
        }
    }
    return out;
}

// «Sat, 01 Jun 2024 08:00:00 +0900», with English names whatever the locale.
std::optional<std::string> Rfc822Date(const DateTime& local) {
    DateTime::Fields f;
    if (!local.ToFields(f)) return std::nullopt;
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Day 0, 1899-12-30, was a Saturday.
    const long day = static_cast<long>(std::floor(local.days()));
    const int weekday = static_cast<int>(((day + 6) % 7 + 7) % 7);
    // The zone's offset at that local time, daylight saving included.
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_isdst = -1;
    const long offset = std::mktime(&tm) == static_cast<std::time_t>(-1) ? 0 : tm.tm_gmtoff;
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[weekday],
                  f.day, kMonths[f.month - 1], f.year, f.hour, f.minute, f.second,
                  offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

// One outline of the document: a folder with its children, a feed, or the
// body itself (node 0).
struct Outline {
    std::string text;
    std::string xmlUrl;  // feeds only
    bool feed = false;
    std::vector<std::size_t> children;
};

class OutlineTree {
public:
    OutlineTree() : nodes_(1) {}

    // The folder outline for a tree path's folder part ("News\Sports\" or
    // "News\Sports\Foo.rssitem" both give Sports in News), made on first use.
    std::size_t Folder(std::string_view path) {
        std::size_t parent = 0;
        std::string key;
        std::size_t start = 0;
        for (std::size_t end = path.find('\\'); end != std::string_view::npos;
             start = end + 1, end = path.find('\\', start)) {
            const std::string_view name = path.substr(start, end - start);
            if (name.empty()) continue;  // "News\\Foo" is News\Foo
            key.append(name).append("\\");
            const auto [it, added] = folders_.try_emplace(key, nodes_.size());
            if (added) {
                nodes_.push_back({std::string(name), {}, false, {}});
                nodes_[parent].children.push_back(it->second);
            }
            parent = it->second;
        }
        return parent;
    }

    void AddFeed(std::size_t folder, std::string text, std::string xmlUrl) {
        nodes_.push_back({std::move(text), std::move(xmlUrl), true, {}});
        nodes_[folder].children.push_back(nodes_.size() - 1);
    }

    // The body's outlines, each line indented by its depth. An explicit stack:
    // however deep the folders, the call stack does not grow.
    void Write(std::string& out) const {
        struct Step {
            std::size_t node;
            std::size_t depth;
            bool closing;
        };
        std::vector<Step> pending;
        const auto pushChildren = [&](std::size_t node, std::size_t depth) {
            const std::vector<std::size_t>& children = nodes_[node].children;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_back({*it, depth, false});
        };
        pushChildren(0, 2);
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            for (std::size_t i = 0; i < step.depth; ++i) out += kIndent;
            if (step.closing) {
                out += "</outline>\n";
                continue;
            }
            const Outline& o = nodes_[step.node];
            const std::string text = Escaped(o.text);
            out += "<outline ";
            if (o.feed) out += "type=\"rss\" ";
            out += "text=\"" + text + "\" title=\"" + text + "\"";
            if (o.feed) out += " xmlUrl=\"" + Escaped(o.xmlUrl) + "\"";
            if (o.children.empty()) {
                out += "/>\n";
                continue;
            }
            out += ">\n";
            pending.push_back({step.node, step.depth, true});
            pushChildren(step.node, step.depth + 1);
        }
    }

private:
    std::vector<Outline> nodes_;
    std::unordered_map<std::string, std::size_t> folders_;  // "News\Sports\" -> node
};

// The folders a tree path names: all of a folder's path ("News\Sports\"),
// the part before the file name of any other entry's.
std::string FolderPart(const RssSite& site) {
    if (site.IsFolder()) {
        return site.path.empty() || site.path.back() == '\\' ? site.path : site.path + '\\';
    }
    const std::size_t slash = site.path.rfind('\\');
    return slash == std::string::npos ? std::string() : site.path.substr(0, slash + 1);
}

}  // namespace

std::string OpmlExport::Document(const SiteList& favourites, const DateTime& created) {
    OutlineTree tree;
    for (const RssSite& site : favourites.entries()) {
        if (site.IsFolder()) {
            tree.Folder(FolderPart(site));
        } else if (site.kind == RssSite::kFeedSite) {
            tree.AddFeed(tree.Folder(FolderPart(site)), site.name, site.address);
        } else if ((site.kind & 0xFF) == RssSite::kKeyword) {
            const int category = (site.kind >> 8) & 0xFF;
            if (std::optional<std::string> url = KeywordQueryUrl(site.name, site.engine, category))
                tree.AddFeed(tree.Folder(FolderPart(site)), site.name, std::move(*url));
        }
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n";
    out += std::string(kIndent) + "<head>\n";
    out += std::string(kIndent) + kIndent + "<title>" + Escaped(kTitle) + "</title>\n";
    if (const std::optional<std::string> date = Rfc822Date(created))
        out += std::string(kIndent) + kIndent + "<dateCreated>" + *date + "</dateCreated>\n";
    out += std::string(kIndent) + "</head>\n";
    out += std::string(kIndent) + "<body>\n";
    tree.Write(out);
    out += std::string(kIndent) + "</body>\n</opml>\n";
    return out;
}

bool OpmlExport::Export(const std::string& path, const SiteList& favourites) {
    return TextFile::WriteAtomically(path, Document(favourites, Clock::Now()),
                                     TextFile::LineEnds::Lf);
}
