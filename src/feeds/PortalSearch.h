#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "HttpOptions.h"
#include "storage/SiteList.h"

// Searches the maker's feed portal for sites by keyword, for the keyword page
// of the option sheet. The portal answers with an HTML page in EUC-JP: its
// alternate-link tags name the matching feeds, and links that carry the
// encoded keyword lead to further result pages.
//
// Requests: GET only, agent "keywordsearch", through HttpClient (so with its
// time-outs, size cap and proxy handling); only the page links of the first
// page are followed, each once, at most kMaxFollowedPages of them; a page
// that cannot be had at all ends the search there, so a portal that stops
// answering costs one time-out, not one per page.
class PortalSearch {
public:
    // What one result page holds for the search, each part its lines joined
    // as read (without line feeds).
    struct PageText {
        std::string siteTags;   // lines with an alternate-link tag
        std::string pageLinks;  // lines that mention "kw=" and the encoded keyword
    };

    static constexpr std::size_t kMaxFollowedPages = 50;

    explicit PortalSearch(HttpOptions http = {}) : http_(http) {}

    // Searches for `keyword` (UTF-8; blanks and full-width spaces separate
    // words) in the category `categoryCode` (below 1: every category) and
    // Adds every site found to `results`, first page first. Nothing is asked
    // when the keyword encodes to nothing.
    void Run(std::string_view keyword, int categoryCode, SiteList& results) const;

    // Each word in EUC-JP, every byte percent-encoded, the words joined with
    // "+". Words that CP932 cannot hold at all are dropped.
    static std::string EncodeKeyword(std::string_view keyword);
    // "http://<portal>/search.html".
    static std::string SearchPageUrl();
    // The first result page: "?ct=&kw=<encoded>" below category 1, else
    // "?ct=<code>&kw=<encoded>".
    static std::string FirstPageUrl(std::string_view encodedKeyword, int categoryCode);

    // Sorts a page's lines into its two parts, up to the first line that
    // holds "<rdf:RDF".
    static PageText ScanPage(const std::vector<std::string>& lines,
                             std::string_view encodedKeyword);
    // Every tag closed by ">" in `siteTags` with a title="..." becomes a
    // site: that title as name, href="..." (empty when absent) as address,
    // both from EUC-JP and cleaned for the registry; Added to `results`.
    static void AddSites(std::string_view siteTags, SiteList& results);
    // After each "kw=<encoded>" in `pageLinks`, the value of the next
    // href="..." behind the search page's address: the further pages, each
    // once, in the order found. Values with blanks or control characters
    // are no page link and are skipped.
    static std::vector<std::string> PageLinks(std::string_view pageLinks,
                                              std::string_view encodedKeyword);

private:
    HttpOptions http_;
};
