/*
 * Checks how XmlDocument and XmlNode parse names, attributes and text, and how they refuse
 * malformed or very deep input. It also checks that external entities are never read and that
 * entity text is never pasted in. The lighter views the feed readers walk with must agree with
 * ChildNodes and Text. Each test loads into the fixture's doc after the library has been set up
 * once for the suite. Further tests install an XmlTextNeeds rule that may leave out only unread
 * text, and convert one document into four Japanese encodings and expect UTF-8 text back.
 */
#include "feeds/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "storage/TextCodec.h"

namespace {

class XmlDocumentTest : public ::testing::Test {
protected:
    // Runs once before any test of the suite, so every Load finds the library ready.
    static void SetUpTestSuite() { XmlDocument::InitializeLibrary(); }
    XmlDocument doc;
};

TEST_F(XmlDocumentTest, NamesAttributesAndText) {
    ASSERT_TRUE(doc.Load(R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"
         xmlns:dc="http://purl.org/dc/elements/1.1/" rdf:about="x">
  <item><title>A <![CDATA[<b>bold</b>]]> &amp; <i>nested</i></title><dc:date>2006</dc:date><!-- c --></item>
  <item><title>B</title></item>
</rdf:RDF>)"));
    const XmlNode root = doc.DocumentElement();
    EXPECT_EQ(root.Name(), "rdf:RDF");
    const auto attrs = root.Attributes();
    // Namespace declarations count as attributes and keep document order: the three xmlns ones,
    // then rdf:about.
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0].name, "xmlns:rdf");
    EXPECT_EQ(attrs[1].name, "xmlns");
    EXPECT_EQ(attrs[1].value, "http://purl.org/rss/1.0/");
    EXPECT_EQ(attrs[2].name, "xmlns:dc");
    EXPECT_EQ(attrs[3].name, "rdf:about");
    EXPECT_EQ(attrs[3].value, "x");

    const auto items = doc.ElementsByTagName("item");
    ASSERT_EQ(items.size(), 2u);
    // Lookup is by the qualified name as written: "dc:date" finds one element, its local part
    // "date" finds none.
    EXPECT_EQ(doc.ElementsByTagName("dc:date").size(), 1u);
    EXPECT_EQ(doc.ElementsByTagName("date").size(), 0u);
    // Text joins all descendant text: CDATA stays raw, &amp; becomes &, the text of i and of
    // dc:date is appended, and the comment adds nothing.
    EXPECT_EQ(items[0].Text(), "A <b>bold</b> & nested2006");
    const auto children = items[0].ChildNodes();
    // Title, dc:date and the comment, which is the only non-element.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1].Name(), "dc:date");
    EXPECT_FALSE(children[2].IsElement());
    EXPECT_EQ(items[1].ChildNodes()[0].Text(), "B");
    // The argument caps the result in bytes, here the first 5 bytes of the full text.
    EXPECT_EQ(items[0].Text(5), "A <b>");
}

TEST_F(XmlDocumentTest, RejectsWhatIsNotAWellFormedDocument) {
    // Empty input, a mismatched end tag, an unclosed document, text with no markup, and a
    // declaration with no root element.
    for (const char* text : {"", "<rss><channel></rss>", "<html><body>not xml", "plain text",
                             "<?xml version=\"1.0\"?>"}) {
        EXPECT_FALSE(doc.Load(text)) << text;
        // A failed Load leaves a null root.
        EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
}

TEST_F(XmlDocumentTest, NeverLoadsExternalEntitiesOrExpandsReferences) {
    TestFolder folder;
    folder.Write("secret.txt", "TOPSECRET");
    // An external entity naming a file in a temporary folder; if the file were read, "TOPSECRET"
    // would appear in the text of t.
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
                            folder / "secret.txt" + "\">]><r><t>a&x;b</t></r>";
    if (doc.Load(xxe)) {  // refusing the document is fine too
        EXPECT_EQ(doc.ElementsByTagName("t")[0].Text().find("TOPSECRET"), std::string::npos);
    }

    // An external DTD pointing at the same file must not be fetched, so r's text stays "x".
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"file://" +
                            folder / "secret.txt" + "\"><r>x</r>";
    if (doc.Load(dtd)) {  // refusing the document is fine too
        EXPECT_EQ(doc.DocumentElement().Text(), "x");
    }

    // An internal entity is kept as a reference: its text is never pasted in.
    std::string big =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" + std::string(100000, 'x') + "\">]><r>";
    // Pasting the entity's text in would give 2000 × 100000 = 200,000,000 bytes; kept as
    // references, the text stays under 1000 bytes.
    for (int i = 0; i < 2000; ++i) big += "&e;";
    big += "</r>";
    if (doc.Load(big)) {  // refusing the document is fine too
        EXPECT_LT(doc.DocumentElement().Text().size(), 1000u);
    }

    // Ten levels: l0 is "lol" and each of l1 to l9 names the previous one ten times, so expanding
    // &l9; would give 10^9 × 3 = 3,000,000,000 bytes.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int j = 0; j < 10; ++j) s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    laughs += "]><l>&l9;</l>";
    if (doc.Load(laughs)) {  // refusing the document is fine too
        EXPECT_LT(doc.DocumentElement().Text().size(), 1000u);
    }
}

TEST_F(XmlDocumentTest, DeepNestingIsRejectedWithoutCrashing) {
    std::string deep;
    // 10000 nested a elements; Load must return false and not crash.
    for (int i = 0; i < 10000; ++i) deep += "<a>";
    for (int i = 0; i < 10000; ++i) deep += "</a>";
    EXPECT_FALSE(doc.Load(deep));
}

// The walk and the text views the feed readers use must see what the
// building blocks above see: the same elements in the same order, the same
// names, the same text.
void CollectByChildNodes(const XmlNode& node, std::vector<std::string>& names) {
    // Preorder over element children only; text, comments and processing instructions add no
    // names.
    if (!node.IsElement()) return;
    names.push_back(node.Name());
    for (const XmlNode& child : node.ChildNodes()) CollectByChildNodes(child, names);
}

TEST_F(XmlDocumentTest, ElementWalkNamesAndTextViewsAgreeWithTheNodes) {
    // The document mixes what the views could get wrong: CDATA, entity and character references, a
    // comment, a processing instruction, an undeclared prefix, empty and blank elements, three
    // levels of nesting, names differing only in case, and multibyte UTF-8 text.
    ASSERT_TRUE(doc.Load(R"(<?xml version="1.0"?>
<!DOCTYPE r [<!ENTITY e "entity">]>
<r xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns="http://default.example/">
  <item><title>A <![CDATA[<b>bold</b>]]> &amp; &e; <i>nested</i>tail</title><dc:date>2006</dc:date>
    <!-- comment --><?pi data?><u:x>undeclared prefix</u:x><empty/><blank>  </blank>
    <deep><deeper><deepest>x&#x3042;y</deepest></deeper></deep></item>
  <ITEM><Title>あいう<![CDATA[えお]]>か</Title></ITEM>
  <dc:Date>   2006-01-10   </dc:Date>
</r>)"));
    const XmlNode root = doc.DocumentElement();

    std::vector<std::string> want;
    CollectByChildNodes(root, want);
    std::vector<std::string> got;
    // Starts non-empty so that any leftover content in the scratch buffer would make TextView
    // differ from Text.
    std::string scratch = "left over";
    // NextElement(root) walks in document order and stops after root's last descendant; its names
    // must match the recursive walk above.
    for (XmlNode e = root; !e.IsNull(); e = e.NextElement(root)) {
        got.push_back(e.Name());
        const XmlName name = e.NameParts();
        const std::string joined = name.prefix.empty()
                                       ? std::string(name.local)
                                       : std::string(name.prefix) + ":" + std::string(name.local);
        EXPECT_EQ(joined, e.Name());
        EXPECT_TRUE(name.Is(e.Name()));
        // Small caps end inside multibyte characters such as the three-byte UTF-8 あ and inside
        // CDATA or entity text; whatever Text does at such a cut, TextView must do the same.
        for (const std::size_t cap :
             {XmlNode::kMaxTextBytes, std::size_t{0}, std::size_t{1}, std::size_t{2},
              std::size_t{3}, std::size_t{4}, std::size_t{5}, std::size_t{7}, std::size_t{12}}) {
            EXPECT_EQ(e.TextView(scratch, cap), e.Text(cap)) << e.Name() << " cap " << cap;
        }
    }
    EXPECT_EQ(got, want);

    // Passing over an element's descendants goes on with its next sibling, or
    // with the next sibling of an ancestor.
    got.clear();
    // Only deep and ITEM skip their descendants here, so deeper, deepest and Title are missing
    // from the list below.
    for (XmlNode e = root; !e.IsNull();
         e = e.NextElement(root, e.Name() != "deep" && e.Name() != "ITEM")) {
        got.push_back(e.Name());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"r", "item", "title", "i", "dc:date", "u:x", "empty",
                                             "blank", "deep", "ITEM", "dc:Date"}));
    // Skipping root's own descendants leaves nothing more inside root.
    EXPECT_TRUE(root.NextElement(root, false).IsNull());

    // Children without the text between them.
    got.clear();
    // The text, comment and processing instruction between the children are passed over.
    for (XmlNode e = root.FirstChildElement(); !e.IsNull(); e = e.NextSiblingElement())
        got.push_back(e.Name());
    EXPECT_EQ(got, (std::vector<std::string>{"item", "ITEM", "dc:Date"}));

    const XmlNode date = root.FirstChildElement().FirstChildElement().NextSiblingElement();
    EXPECT_EQ(date.NameParts().prefix, "dc");
    EXPECT_EQ(date.NameParts().local, "date");
    // IsNoCase compares the whole qualified name ignoring case and Is compares it exactly; neither
    // matches the local part alone or a shortened name. size() is the qualified length, 7 for
    // "dc:date".
    EXPECT_TRUE(date.NameParts().IsNoCase("DC:Date"));
    EXPECT_FALSE(date.NameParts().Is("dc:Date"));
    EXPECT_FALSE(date.NameParts().IsNoCase("date"));
    EXPECT_FALSE(date.NameParts().IsNoCase("dc:dat"));
    EXPECT_EQ(date.NameParts().size(), 7u);
    const XmlNode undeclared = date.NextSiblingElement();
    // An undeclared prefix is not split off: the whole "u:x" is the local part and the prefix is
    // empty.
    EXPECT_EQ(undeclared.NameParts().prefix, "");
    EXPECT_EQ(undeclared.NameParts().local, "u:x");
    EXPECT_TRUE(undeclared.NameParts().Is("u:x"));

    // One name, one id within a document; other names, other ids.
    const XmlNode item = root.FirstChildElement();
    const XmlNode upperItem = item.NextSiblingElement();
    const XmlNode dcDate = upperItem.NextSiblingElement();
    EXPECT_EQ(item.NameId(), doc.ElementsByTagName("item")[0].NameId());
    // Ids follow the exact name, so names differing only in case get different ids, while a shared
    // prefix still gives equal prefix parts.
    EXPECT_FALSE(item.NameId() == upperItem.NameId());
    EXPECT_FALSE(date.NameId() == dcDate.NameId());  // "dc:date" and "dc:Date"
    EXPECT_EQ(date.NameId().prefix, dcDate.NameId().prefix);
}

// A reader that only reads the text inside "keep" elements (any case) of
// documents whose root is "lean".
class KeepElementsRule : public XmlTextNeeds {
public:
    // The root must be exactly "lean"; any other root keeps all its text.
    bool AppliesTo(const XmlName& root) const override { return root.Is("lean"); }
    // Matches "keep" in any case but not "p:keep", whose qualified name differs.
    bool KeepsTextIn(const XmlName& element) const override { return element.IsNoCase("keep"); }
};

// Collects the text of each element named keep in any case, in walk order; here these are KEEP,
// the inner keep and the blank keep inside x, three in all.
std::vector<std::string> TextsOfKeepElements(const XmlDocument& document) {
    std::vector<std::string> texts;
    const XmlNode root = document.DocumentElement();
    for (XmlNode e = root; !e.IsNull(); e = e.NextElement(root)) {
        if (e.NameParts().IsNoCase("keep")) texts.push_back(e.Text());
    }
    return texts;
}

TEST_F(XmlDocumentTest, TextNeedsLeaveOutOnlyTheTextNobodyReads) {
    const std::string body = R"(>
  outside <![CDATA[cdata outside]]> &e;
  <a> blanks and <b>words</b> outside </a>
  <KEEP> inside <![CDATA[<cdata>]]> &e; <a>nested <b>deeper</b></a> &amp; &#x3042; <!-- c -->tail
    <keep>inner keep</keep> after inner </KEEP>
  <x xmlns:p="http://p.example/"><p:keep>prefixed is another name</p:keep><keep>
  </keep></x>
)";
    // The same body under root lean, which the rule applies to, and under root other, which it
    // does not.
    const std::string lean = "<!DOCTYPE lean [<!ENTITY e \"entity\">]><lean" + body + "</lean>";
    const std::string other = "<!DOCTYPE other [<!ENTITY e \"entity\">]><other" + body + "</other>";
    KeepElementsRule rule;

    XmlDocument full;
    ASSERT_TRUE(full.Load(lean));
    // The rule stays set for every later Load of doc in this test.
    doc.SetTextNeeds(&rule);
    ASSERT_TRUE(doc.Load(lean));
    // What is read is the same; what is not is gone.
    EXPECT_EQ(TextsOfKeepElements(doc), TextsOfKeepElements(full));
    EXPECT_EQ(TextsOfKeepElements(doc).size(), 3u);
    std::vector<std::string> elements;
    std::vector<std::string> fullElements;
    for (XmlNode e = doc.DocumentElement(); !e.IsNull(); e = e.NextElement(doc.DocumentElement()))
        elements.push_back(e.Name());
    for (XmlNode e = full.DocumentElement(); !e.IsNull();
         e = e.NextElement(full.DocumentElement())) {
        fullElements.push_back(e.Name());
    }
    // Leaving text out must not drop or reorder any element.
    EXPECT_EQ(elements, fullElements);
    const std::string kept = doc.DocumentElement().Text();
    EXPECT_EQ(kept.find("outside"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("prefixed"), std::string::npos) << kept;
    // "after inner" lies inside KEEP, after its nested keep, so it stays.
    EXPECT_NE(kept.find("after inner"), std::string::npos) << kept;

    // Other roots keep all their text.
    XmlDocument fullOther;
    ASSERT_TRUE(fullOther.Load(other));
    ASSERT_TRUE(doc.Load(other));
    EXPECT_EQ(doc.DocumentElement().Text(), fullOther.DocumentElement().Text());
    EXPECT_NE(doc.DocumentElement().Text().find("outside"), std::string::npos);

    // An entity used again and again outside the kept elements is handled as
    // without the rule: the same document loads, or fails, either way.
    std::string many = "<!DOCTYPE lean [<!ENTITY e \"" + std::string(1000, 'x') + "\">]><lean>";
    for (int i = 0; i < 20000; ++i) many += "&e;";
    many += "<keep>k&e;</keep></lean>";
    const bool loads = full.Load(many);
    EXPECT_EQ(doc.Load(many), loads);
    if (loads) {
        EXPECT_EQ(TextsOfKeepElements(doc), TextsOfKeepElements(full));
    }
}

TEST_F(XmlDocumentTest, DecodesJapaneseEncodings) {
    // ① and 髙 exist only in the Microsoft code pages that Japanese feeds use.
    const std::string title = "髙橋さん①～テスト";
    struct Case {
        const char* label;
        const char* iconvName;
    } cases[] = {{"Shift_JIS", "CP932"},
                 {"EUC-JP", "EUC-JP-MS"},
                 {"ISO-2022-JP", "ISO-2022-JP"},
                 {"UTF-16", "UTF-16"}};
    // Each case writes the label into the XML declaration and converts the whole document with the
    // iconv name, so the parser must pick its decoder from the declaration.
    for (const Case& c : cases) {
        // ISO-2022-JP has no ① or 髙: test it with plain kana and kanji.
        const std::string text = std::string(c.label) == "ISO-2022-JP" ? "日本語のテスト" : title;
        const std::string xml = "<?xml version=\"1.0\" encoding=\"" + std::string(c.label) +
                                "\"?><rss><title>" + text + "</title></rss>";
        bool ok = false;
        const std::string bytes = TextCodec::Convert(xml, "UTF-8", c.iconvName, &ok);
        ASSERT_TRUE(ok) << c.label;
        ASSERT_TRUE(doc.Load(bytes)) << c.label;
        // Text comes back as UTF-8 whatever the document's encoding.
        EXPECT_EQ(doc.DocumentElement().Text(), text) << c.label;
    }
}

}  // namespace
