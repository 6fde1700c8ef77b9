#include "feeds/XmlDocument.h"

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "storage/TextCodec.h"

namespace {

class XmlDocumentTest : public ::testing::Test {
protected:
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
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0].name, "xmlns:rdf");
    EXPECT_EQ(attrs[1].name, "xmlns");
    EXPECT_EQ(attrs[1].value, "http://purl.org/rss/1.0/");
    EXPECT_EQ(attrs[2].name, "xmlns:dc");
    EXPECT_EQ(attrs[3].name, "rdf:about");
    EXPECT_EQ(attrs[3].value, "x");

    const auto items = doc.ElementsByTagName("item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(doc.ElementsByTagName("dc:date").size(), 1u);
    EXPECT_EQ(doc.ElementsByTagName("date").size(), 0u);
    EXPECT_EQ(items[0].Text(), "A <b>bold</b> & nested2006");
    const auto children = items[0].ChildNodes();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1].Name(), "dc:date");
    EXPECT_FALSE(children[2].IsElement());
    EXPECT_EQ(items[1].ChildNodes()[0].Text(), "B");
    EXPECT_EQ(items[0].Text(5), "A <b>");
}

TEST_F(XmlDocumentTest, RejectsWhatIsNotAWellFormedDocument) {
    for (const char* text : {"", "<rss><channel></rss>", "<html><body>not xml", "plain text",
                             "<?xml version=\"1.0\"?>"}) {
        EXPECT_FALSE(doc.Load(text)) << text;
        EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
}

TEST_F(XmlDocumentTest, NeverLoadsExternalEntitiesOrExpandsReferences) {
    TestFolder folder;
    folder.Write("secret.txt", "TOPSECRET");
    const std::string xxe = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
                            folder / "secret.txt" + "\">]><r><t>a&x;b</t></r>";
    if (doc.Load(xxe)) {  // refusing the document is fine too
        EXPECT_EQ(doc.ElementsByTagName("t")[0].Text().find("TOPSECRET"), std::string::npos);
    }

    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"file://" +
                            folder / "secret.txt" + "\"><r>x</r>";
    if (doc.Load(dtd)) {  // refusing the document is fine too
        EXPECT_EQ(doc.DocumentElement().Text(), "x");
    }

    // An internal entity is kept as a reference: its text is never pasted in.
    std::string big =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"" + std::string(100000, 'x') + "\">]><r>";
    for (int i = 0; i < 2000; ++i) big += "&e;";
    big += "</r>";
    if (doc.Load(big)) {  // refusing the document is fine too
        EXPECT_LT(doc.DocumentElement().Text().size(), 1000u);
    }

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
    for (int i = 0; i < 10000; ++i) deep += "<a>";
    for (int i = 0; i < 10000; ++i) deep += "</a>";
    EXPECT_FALSE(doc.Load(deep));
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
    for (const Case& c : cases) {
        // ISO-2022-JP has no ① or 髙: test it with plain kana and kanji.
        const std::string text = std::string(c.label) == "ISO-2022-JP" ? "日本語のテスト" : title;
        const std::string xml = "<?xml version=\"1.0\" encoding=\"" + std::string(c.label) +
                                "\"?><rss><title>" + text + "</title></rss>";
        bool ok = false;
        const std::string bytes = TextCodec::Convert(xml, "UTF-8", c.iconvName, &ok);
        ASSERT_TRUE(ok) << c.label;
        ASSERT_TRUE(doc.Load(bytes)) << c.label;
        EXPECT_EQ(doc.DocumentElement().Text(), text) << c.label;
    }
}

}  // namespace
