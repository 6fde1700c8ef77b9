// Atom documents beyond the golden files: reference resolution case by case,
// and the reduction of HTML text constructs to ticker text.
#include "feeds/formats/AtomFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "feeds/FeedParser.h"
#include "feeds/formats/HtmlText.h"

namespace {

// The link of the only entry of a feed whose base is `base`.
std::string ResolvedLink(const std::string& base, const std::string& href) {
    // The base goes into xml:base on the feed element and the href into the only entry's link.
    // Both sit inside single quotes.
    const std::string document = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='" + base +
                                 "'><entry><title>t</title><link href='" + href +
                                 "'/></entry></feed>";
    // Called before the first XmlDocument is loaded, on every use of this helper.
    XmlDocument::InitializeLibrary();
    XmlDocument xml;
    // These angle-bracketed results can never equal a wanted link, so a failing step shows up in
    // the EXPECT_EQ message instead of ending the loop.
    if (!xml.Load(document)) return "<not well-formed>";
    const AtomFormat atom;
    if (!atom.Accepts(xml.DocumentElement())) return "<not accepted>";
    const FeedContent content = atom.Read(xml, false);
    // Zero items or several items both count as a failure.
    return content.items.size() == 1 ? content.items[0].link : "<no single item>";
}

TEST(AtomFormat, ResolvesReferencesAsRfc3986Does) {
    // The examples of RFC 3986, section 5.4, with the base given there; an
    // absolute reference ("g:h", "http:g") stays as written, and the empty
    // reference is left out: an empty href is no link (golden atom-links).
    constexpr const char* kBase = "http://a/b/c/d;p?q";
    struct Case {
        const char* href;
        const char* want;
    } cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
        {"a//../b", "http://a/b/c/a/b"},  // an empty segment is one ".." climbs out of
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvedLink(kBase, c.href), c.want) << c.href;

    // The base side: a base with no path resolves against the root, scheme and host are kept as
    // written, a base that is not an absolute http or https URL leaves the href unresolved, and an
    // absolute href stays as written even against a web base.
    struct BaseCase {
        const char* base;
        const char* href;
        const char* want;
    } bases[] = {
        {"https://h.example", "x", "https://h.example/x"},  // no path: the root
        {"https://h.example?q", "#f", "https://h.example?q#f"},
        {"HTTPS://H.example/a/", "b", "HTTPS://H.example/a/b"},  // scheme and host as written
        {"ftp://h.example/a/", "b", "b"},                        // only web bases resolve
        {"javascript:alert(1)//", "x", "x"},
        {"/relative/base/", "x", "x"},  // nothing absolute to resolve against
        {"http://h.example/a", "javascript:alert(1)", "javascript:alert(1)"},
    };
    for (const BaseCase& c : bases) {
        EXPECT_EQ(ResolvedLink(c.base, c.href), c.want) << c.base << " + " << c.href;
    }
}

TEST(AtomFormat, HtmlBecomesTickerText) {
    // Paragraph, br and hr tags become one blank while inline tags join words. Script and style
    // contents vanish whatever their case, but "<scripts>" is an ordinary tag. A '>' inside a
    // quoted attribute ends nothing. A '<' that starts no tag stays text. An unclosed comment, tag
    // or script drops everything after it.
    struct Case {
        const char* html;
        // Entities are decoded once. Numeric references of zero, surrogates and values past
        // U+10FFFF become U+FFFD, control characters are removed, no-break spaces become plain
        // blanks, soft hyphens go, and unknown names or empty numeric references stay as written.
        // Runs of whitespace collapse to one blank and are trimmed.
        const char* want;
    } cases[] = {
        {"<p>One</p><p>Two</p>", "One Two"},
        {"in<b>line</b> tags join", "inline tags join"},
        {"  spread \t\r\n out  ", "spread out"},
        {"&amp;lt; stays one level", "&lt; stays one level"},
        {"&#65;&#x42;&#X43;&#68 E", "ABCD E"},  // a numeric reference may lack its ";"
        {"&#0;&#xD800;&#x110000;&#99999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a&#1;b&#x7F;c&#x85;d", "abcd"},           // control characters go
        {"a&nbsp;&nbsp;b&#160;c&shy;d", "a b cd"},  // one kind of blank; soft hyphen goes
        {"&eacute;&Eacute;&hellip;&euro;", "éÉ…€"},
        {"&unknown; &amp &#; &#x;", "&unknown; &amp &#; &#x;"},
        {"a < b > c", "a < b > c"},
        {"a <3", "a <3"},
        {"x<!-- <p>hidden</p> -->y", "xy"},
        {"x<!-- never closed", "x"},
        {"x<b unfinished", "x"},
        {"<a title='1 > 0' href=\"x>y\">link</a>", "link"},
        {"<a title=don't>it</a> works", "it works"},  // a stray apostrophe opens nothing
        {"<SCRIPT>var a = '<p>';</SCRIPT>after", "after"},
        {"<style>p{}</style >a<script/>b", "ab"},
        {"<script>never closed", ""},
        {"<scripts>shown</scripts>", "shown"},
        {"<!DOCTYPE html><?php echo 1 ?>text", "text"},
        {"line<br>break<br/>and<hr />rule", "line break and rule"},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html), c.want) << c.html;
}

// The type attribute is matched without regard to case. With no type, or a text type, the text is
// kept as XML decoded it, tags included; html types are reduced by HtmlToText; xhtml gives the
// text of the child elements, with or without a wrapping div. Other media types and content given
// by src give an empty description.
TEST(AtomFormat, ContentKindsGiveTextOrNothing) {
    struct Case {
        const char* content;
        const char* want;
    } cases[] = {
        {"<content>plain &lt;b&gt;as written&lt;/b&gt;</content>", "plain <b>as written</b>"},
        {"<content type='TEXT'>any case</content>", "any case"},
        {"<content type='text/plain'>  a text type  </content>", "a text type"},
        {"<content type='text/html'>&lt;i&gt;html&lt;/i&gt; media type</content>",
         "html media type"},
        {"<content type='application/xhtml+xml'><p xmlns='http://www.w3.org/1999/xhtml'>a</p>"
         "<p xmlns='http://www.w3.org/1999/xhtml'>b</p></content>",
         "a b"},
        {"<content type='image/png'>iVBORw0KGgo=</content>", ""},  // base64 is no text
        {"<content type='text/html' src='http://h.example/page'/>", ""},
        {"<content type='xhtml'>no div <b>at all</b></content>", "no div at all"},
        {"<content type='xhtml'><div>not XHTML's div</div></content>", "not XHTML's div"},
    };
    XmlDocument::InitializeLibrary();
    for (const Case& c : cases) {
        XmlDocument xml;
        // The entry holds only the content element, with no title or link, and must still give
        // exactly one item.
        ASSERT_TRUE(xml.Load(std::string("<feed xmlns='http://www.w3.org/2005/Atom'><entry>") +
                             c.content + "</entry></feed>"))
            << c.content;
        // Read is called without Accepts, straight on the loaded document.
        const FeedContent content = AtomFormat().Read(xml, false);
        ASSERT_EQ(content.items.size(), 1u) << c.content;
        EXPECT_EQ(content.items[0].description, c.want) << c.content;
    }
}

TEST(AtomFormat, FeedParserReportsTheFormat) {
    FeedParser parser;
    ASSERT_TRUE(parser.LoadAndDetectBytes("<feed xmlns='http://www.w3.org/2005/Atom'/>"));
    EXPECT_EQ(parser.format(), FeedParser::kAtom10);
    // The numeric value of kAtom10 is pinned too, so renumbering FeedParser's format constants
    // fails here.
    EXPECT_EQ(parser.format(), 1024);
    EXPECT_STREQ(parser.FormatName(), "Atom 1.0");
}

}  // namespace
