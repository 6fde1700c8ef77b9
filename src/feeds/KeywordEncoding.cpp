/*
 * Builds keyword search URLs from UTF-8 keywords through a fixed table of eight engines, and
 * converts text between CP932, EUC-JP and UTF-8 by JIS X 0208 arithmetic. KeywordQueryUrl first
 * picks an engine row. It then turns full-width spaces into blanks if the row asks, converts the
 * text to EUC-JP via CP932 unless the row is UTF-8, percent-encodes every byte, makes encoded
 * blanks into "+" if the row asks, and fills the row's query template. Engines 0 and 7 also get
 * special handling by index, so the table's order matters.
 */
#include "KeywordEncoding.h"

#include <cstdio>

#include "ServiceHosts.h"
#include "storage/TextCodec.h"

namespace {

// One row per engine, indexed by the engine number that KeywordQueryUrl receives.
struct KeywordEngine {
    const char* host;
    const char* path;
    const char* query;  // "%s" stands for the encoded keyword
    bool utf8;          // else EUC-JP
    bool blanksForFullWidthSpaces;
    bool plusForBlanks;
};

// The array size is kKeywordEngineCount, so a missing row would leave a zero-filled entry.
constexpr KeywordEngine kEngines[kKeywordEngineCount] = {
    {ServiceHosts::kFeedPortal, "/rss/", "k=srch_headline&n=30&kw=%s", false, false, false},
    {ServiceHosts::kGooBlogSearch, "/search/search.php",
     "status=select&tg=all&st=time&dc=30&dp=all&bu=&ts=all&MT=%s&da=all&rss=1", false, true, true},
    {ServiceHosts::kSonetBlogSearch, "/search/so-net_search.php",
     "status=select&MT=%s&tg=all&da=all&st=time&dp=all&ts=all&dc=30&bu=&rss=1", false, true, true},
    {ServiceHosts::kBlogzineSearch, "/search/blogzine_search.php",
     "status=select&MT=%s&tg=all&da=all&st=time&dp=all&ts=blogzine&dc=10&bu=&rss=1", false, true,
     true},
    {ServiceHosts::kLoveLogSearch, "/search", "os=rss&q=%s&sf=&start=0", false, true, true},
    {ServiceHosts::kBulkfeedsSearch, "/app/search2.rdf", "q=%s", false, true, true},
    {ServiceHosts::kBulknewsSearch, "/search.cgi", "text=%s&t=rss", false, true, true},
    {ServiceHosts::kWebSearch, "/results.aspx", "q=%s+site%3a", true, true, true},
};

constexpr std::string_view kFullWidthSpace = "\u3000";

// The search resumes after the inserted text, so a replacement that contains `from` is never
// rescanned and cannot loop.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

std::string Cp932ToEucJp(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() + 8);
    for (size_t i = 0; i < sjis.size(); ++i) {
        const int a = static_cast<unsigned char>(sjis[i]);
        if (a < 0x80) {
            out += static_cast<char>(a);
        } else if (a >= 0xA1 && a <= 0xDF) {
            out += '\x8E';
            out += static_cast<char>(a);
        } else {
            if (i + 1 >= sjis.size()) break;  // a lead byte without its partner
            const int b = static_cast<unsigned char>(sjis[++i]);
            // Each pair of JIS rows shares one Shift_JIS lead byte, and leads from 0xE0 sit 0x40
            // higher. For example, 0x82 0x9F gives row 0x23; because the trail is at least 0x9F,
            // the row becomes 0x24 and the cell 0x21, which yields EUC-JP 0xA4 0xA1.
            int row = ((a >= 0xE0 ? a - 0x40 : a) - 0x81) * 2 + 0x21;
            int cell;
            if (b >= 0x9F) {
                ++row;
                cell = b - 0x7E;
            } else {
                // Trails from 0x80 up skip the unused 0x7F, so they are shifted one less than
                // trails below it.
                cell = b - (b >= 0x80 ? 0x20 : 0x1F);
            }
            out += static_cast<char>((row + 0x80) & 0xFF);
            out += static_cast<char>((cell + 0x80) & 0xFF);
        }
    }
    return out;
}

std::string EucJpToCp932(std::string_view euc) {
    std::string out;
    out.reserve(euc.size());
    for (size_t i = 0; i < euc.size(); ++i) {
        const int c = static_cast<unsigned char>(euc[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == 0x8E) {
            if (i + 1 < euc.size()) out += euc[++i];
        } else if (c == 0x8F) {
            // Skips the 0x8F marker and its two following bytes without emitting anything.
            i += 2;  // JIS X 0212 has no Shift_JIS form
        } else {
            if (i + 1 >= euc.size()) break;
            const int row = c - 0x80;
            const int cell = static_cast<unsigned char>(euc[++i]) - 0x80;
            // This inverts Cp932ToEucJp. For EUC-JP 0xA4 0xA1, row 0x24 gives lead 0x82, and
            // because the row is even the trail is 0x21 + 0x7E = 0x9F.
            int lead = ((row - 0x21) >> 1) + 0x81;
            if (lead > 0x9F) lead += 0x40;
            int trail;
            if (row & 1) {
                trail = cell + 0x1F;
                // An odd row that lands on 0x7F or above is moved up one, to step over 0x7F.
                if (trail >= 0x7F) ++trail;
            } else {
                trail = cell + 0x7E;
            }
            out += static_cast<char>(lead & 0xFF);
            out += static_cast<char>(trail & 0xFF);
        }
    }
    return out;
}

std::string EucJpToUtf8(std::string_view euc) {
    return TextCodec::Cp932ToUtf8(EucJpToCp932(euc));
}

std::string PercentEncode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    char buffer[4];
    for (unsigned char c : bytes) {
        // "%X" prints no leading zero, so the four-byte buffer is always enough: a byte of 0xFF
        // needs three characters plus the terminator.
        std::snprintf(buffer, sizeof buffer, "%%%X", c);
        out += buffer;
    }
    return out;
}

std::optional<std::string> KeywordQueryUrl(std::string_view keyword, int engine, int categoryCode) {
    if (engine < 0 || engine >= kKeywordEngineCount || keyword.empty()) return std::nullopt;
    const KeywordEngine& e = kEngines[engine];

    std::string text(keyword);
    if (e.blanksForFullWidthSpaces) text = ReplaceAll(std::move(text), kFullWidthSpace, " ");
    if (!e.utf8) text = Cp932ToEucJp(TextCodec::Utf8ToCp932(text));
    // The text is empty when CP932 could hold none of the keyword.
    if (text.empty()) return std::nullopt;
    std::string encoded = PercentEncode(text);
    // Only a blank byte encodes to "%20", because every encoded byte is preceded by "%".
    if (e.plusForBlanks) encoded = ReplaceAll(std::move(encoded), "%20", "+");

    std::string query;
    // With a category, engine 0 gets its own template containing "c=<code>"; without one, it falls
    // back to its table template.
    if (engine == 0 && categoryCode != 0) {
        query = "k=srch_headline&c=" + std::to_string(categoryCode) + "&n=30&kw=" + encoded;
    } else {
        query = e.query;
        query.replace(query.find("%s"), 2, encoded);
    }
    // Engine 7's template ends in "site%3a", so appending the host completes its site restriction.
    if (engine == 7) query += std::string(ServiceHosts::kEngine7BlogHost) + "&format=rss&FORM=RSRE";
    return "http://" + std::string(e.host) + e.path + "?" + query;
}
