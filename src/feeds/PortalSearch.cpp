/*
 * Searches the feed portal by keyword and collects the sites it lists. Run encodes the keyword and
 * reads the first result page. Each page's lines are split by ScanPage into site tags and page
 * links; AddSites turns the site tags into RssSite entries, and PageLinks turns the page links
 * into further page URLs. Only links from the first page are followed, and each further page
 * contributes only its sites. The static helpers work on plain text, so they can be tried without
 * a network.
 */
#include "PortalSearch.h"

#include <optional>
#include <unordered_set>

#include "HttpClient.h"
#include "KeywordEncoding.h"
#include "ServiceHosts.h"
#include "storage/EntryText.h"
#include "storage/TextCodec.h"

namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";
constexpr std::string_view kPageEnd = "<rdf:RDF";
constexpr std::string_view kAlternateLink = "<link rel=\"alternate";
constexpr std::string_view kTitleAttribute = "title=\"";
constexpr std::string_view kHrefAttribute = "href=\"";

// The value of `attribute` (which ends in its opening quote) in `tag`, up to
// the closing quote; empty when either is missing.
std::string_view AttributeValue(std::string_view tag, std::string_view attribute) {
    // The search finds the first occurrence of the attribute in the tag; later occurrences are
    // ignored.
    const auto start = tag.find(attribute);
    if (start == std::string_view::npos) return {};
    const auto from = start + attribute.size();
    const auto end = tag.find('"', from);
    if (end == std::string_view::npos) return {};
    return tag.substr(from, end - from);
}

// A link value must be non-empty and contain no blank, control or DEL character.
bool IsPageLinkValue(std::string_view value) {
    if (value.empty()) return false;
    for (const unsigned char c : value)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

std::string KeywordNeedle(std::string_view encodedKeyword) {
    return "kw=" + std::string(encodedKeyword);
}

}  // namespace

std::string PortalSearch::EncodeKeyword(std::string_view keyword) {
    std::string text(keyword);
    // Each full-width space becomes a single blank, which then acts as a word separator below.
    for (auto pos = text.find(kFullWidthSpace); pos != std::string::npos;
         pos = text.find(kFullWidthSpace, pos + 1))
        text.replace(pos, kFullWidthSpace.size(), " ");

    std::string encoded;
    std::size_t start = 0;
    // Using "<=" lets the word after the last blank have its turn. For example, "a  b" gives the
    // words "a", "" and "b", so the result is "%61+%62".
    while (start <= text.size()) {
        auto end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string euc =
            Cp932ToEucJp(TextCodec::Utf8ToCp932(std::string_view(text).substr(start, end - start)));
        // Empty words, from repeated blanks or characters CP932 lacks, add neither a "+" nor any
        // bytes.
        if (!euc.empty()) {
            if (!encoded.empty()) encoded += '+';
            encoded += PercentEncode(euc);
        }
        start = end + 1;
    }
    return encoded;
}

std::string PortalSearch::SearchPageUrl() {
    return std::string("http://") + ServiceHosts::kFeedPortal + "/search.html";
}

std::string PortalSearch::FirstPageUrl(std::string_view encodedKeyword, int categoryCode) {
    // Codes below 1 leave "ct=" empty rather than omitting the parameter.
    const std::string category = categoryCode < 1 ? std::string() : std::to_string(categoryCode);
    return SearchPageUrl() + "?ct=" + category + "&kw=" + std::string(encodedKeyword);
}

PortalSearch::PageText PortalSearch::ScanPage(const std::vector<std::string>& lines,
                                              std::string_view encodedKeyword) {
    const std::string needle = KeywordNeedle(encodedKeyword);
    PageText page;
    for (const std::string& line : lines) {
        // The line that holds "<rdf:RDF" is itself not scanned. A line can go into both parts.
        if (line.find(kPageEnd) != std::string::npos) break;
        if (line.find(kAlternateLink) != std::string::npos) page.siteTags += line;
        if (line.find(needle) != std::string::npos) page.pageLinks += line;
    }
    return page;
}

void PortalSearch::AddSites(std::string_view siteTags, SiteList& results) {
    // Text after the last ">" is a tag the page never closed.
    for (auto end = siteTags.find('>'); end != std::string_view::npos; end = siteTags.find('>')) {
        const std::string_view tag = siteTags.substr(0, end);
        siteTags.remove_prefix(end + 1);
        const std::string_view title = AttributeValue(tag, kTitleAttribute);
        // A tag without a title, such as any other link on the line, adds no site.
        if (title.empty()) continue;
        RssSite site;
        site.name = CleanEntryName(EucJpToUtf8(title));
        site.address = CleanEntryAddress(EucJpToUtf8(AttributeValue(tag, kHrefAttribute)));
        results.Add(std::move(site));
    }
}

std::vector<std::string> PortalSearch::PageLinks(std::string_view pageLinks,
                                                 std::string_view encodedKeyword) {
    const std::string needle = KeywordNeedle(encodedKeyword);
    const std::string searchPage = SearchPageUrl();
    std::vector<std::string> links;
    std::unordered_set<std::string> seen;
    // Several mentions before one href share it; it is looked up once.
    auto href = std::string_view::npos;
    for (auto at = pageLinks.find(needle); at != std::string_view::npos;
         at = pageLinks.find(needle, at + needle.size())) {
        const auto after = at + needle.size();
        // The cached href is reused only while it lies behind the current mention. Once a mention
        // lies past it, the next href is looked up.
        if (href == std::string_view::npos || href < after)
            href = pageLinks.find(kHrefAttribute, after);
        // With no href, or no closing quote, behind a mention, no later mention can yield a link
        // either, so the scan stops.
        if (href == std::string_view::npos) break;
        const auto from = href + kHrefAttribute.size();
        const auto end = pageLinks.find('"', from);
        if (end == std::string_view::npos) break;
        const std::string_view value = pageLinks.substr(from, end - from);
        if (!IsPageLinkValue(value)) continue;
        // The value is appended directly to the search page address; for example, "?p=2" gives
        // ".../search.html?p=2".
        std::string url = searchPage + std::string(value);
        // The set keeps only the first appearance of each URL, so the order found is preserved
        // without duplicates.
        if (seen.insert(url).second) links.push_back(std::move(url));
    }
    return links;
}

void PortalSearch::Run(std::string_view keyword, int categoryCode, SiteList& results) const {
    const std::string encoded = EncodeKeyword(keyword);
    if (encoded.empty()) return;
    const HttpClient client(http_);
    // Nothing when the page could not be had at all; an empty page for any
    // status but 200.
    const auto readPage = [&](const std::string& url) -> std::optional<PageText> {
        const std::optional<UrlLines> lines = client.ReadUrlLines(url, HttpAgents::kPortalSearch);
        if (!lines) return std::nullopt;
        // A non-200 answer yields an empty page, so it adds no sites but does not end the search.
        if (lines->status != 200) return PageText{};
        return ScanPage(lines->lines, encoded);
    };

    const std::string first = FirstPageUrl(encoded, categoryCode);
    const std::optional<PageText> page = readPage(first);
    if (!page) return;
    AddSites(page->siteTags, results);

    std::size_t followed = 0;
    for (const std::string& url : PageLinks(page->pageLinks, encoded)) {
        // A link back to the first page is skipped and is not counted.
        if (url == first) continue;
        // The counter is compared before it is raised: the 51st link breaks the loop, so at most
        // kMaxFollowedPages pages are read.
        if (followed++ == kMaxFollowedPages) break;
        const std::optional<PageText> further = readPage(url);
        // A page that could not be read at all ends the search, and the sites already added are
        // kept.
        if (!further) break;
        AddSites(further->siteTags, results);
    }
}
